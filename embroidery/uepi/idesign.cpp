#include "embroidery/uepi/idesign.h"

namespace UEPI {

void IDesign::updateBoxPoints()
{
    if (m_boxPoints == nullptr)
        return;
    CBoundingBox box;
    getBoundingBox(box, true);
    m_boxPoints->setFromBox(box);
}

void IDesign::updateFreeMarkers()
{
    if (m_freeMarkers == nullptr)
        return;
    CBoundingBox box;
    getBoundingBox(box, true);
    m_freeMarkers->setFromBox(box);
}

IStitchCoord* IDesign::getBoxPoint(std::int32_t index) const
{
    return m_boxPoints != nullptr ? m_boxPoints->getPoint(index) : nullptr;
}

IStitchCoord* IDesign::getFreeMarker(std::int32_t index) const
{
    return m_freeMarkers != nullptr ? m_freeMarkers->getPoint(index) : nullptr;
}

IStitchCoord* IDesign::getSelectedBoxPoint() const
{
    return m_boxPoints != nullptr ? m_boxPoints->getSelected() : nullptr;
}

void IDesign::setFreeMarker(float x, float y, std::int32_t index) const
{
    if (m_freeMarkers != nullptr)
        m_freeMarkers->setPoint(x, y, index);
}

void IDesign::selectBoxPoint(std::int32_t index) const
{
    if (m_boxPoints != nullptr)
        m_boxPoints->setSelected(index);
}

void IDesign::selectFreeMarker(std::int32_t index) const
{
    if (m_freeMarkers != nullptr)
        m_freeMarkers->setSelected(index);
}

} // namespace UEPI

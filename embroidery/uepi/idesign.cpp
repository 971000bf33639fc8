/*
 * Keeps the two optional sets of handles in line with the design's box and forwards point access
 * to them. The box comes from the implementing class through getBoundingBox. Without a set of
 * handles, updates and selections do nothing and lookups return null.
 */
#include "embroidery/uepi/idesign.h"

namespace UEPI {

void IDesign::updateBoxPoints()
{
    // Tested before the box is requested, so a design without handles does not pay for computing
    // it.
    if (mBoxPoints == nullptr)
        return;
    CBoundingBox box;
    getBoundingBox(box, true);
    mBoxPoints->setFromBox(box);
}

void IDesign::updateFreeMarkers()
{
    if (mFreeMarkers == nullptr)
        return;
    CBoundingBox box;
    getBoundingBox(box, true);
    mFreeMarkers->setFromBox(box);
}

IStitchCoord* IDesign::getBoxPoint(std::int32_t index) const
{
    return mBoxPoints != nullptr ? mBoxPoints->getPoint(index) : nullptr;
}

IStitchCoord* IDesign::getFreeMarker(std::int32_t index) const
{
    return mFreeMarkers != nullptr ? mFreeMarkers->getPoint(index) : nullptr;
}

// Null has two meanings here: there are no box handles, or none of them is selected.
IStitchCoord* IDesign::getSelectedBoxPoint() const
{
    return mBoxPoints != nullptr ? mBoxPoints->getSelected() : nullptr;
}

IStitchCoord* IDesign::getSelectedFreeMarker() const
{
    return mFreeMarkers != nullptr ? mFreeMarkers->getSelected() : nullptr;
}

// Can be const although it moves a marker: constness covers the owning pointer, not the collection
// it points to.
void IDesign::setFreeMarker(float x, float y, std::int32_t index) const
{
    if (mFreeMarkers != nullptr)
        mFreeMarkers->setPoint(x, y, index);
}

void IDesign::selectBoxPoint(std::int32_t index) const
{
    if (mBoxPoints != nullptr)
        mBoxPoints->setSelected(index);
}

void IDesign::selectFreeMarker(std::int32_t index) const
{
    if (mFreeMarkers != nullptr)
        mFreeMarkers->setSelected(index);
}

} // namespace UEPI

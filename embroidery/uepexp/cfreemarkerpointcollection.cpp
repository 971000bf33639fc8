/*
 * Keeps two corner handles that can be set from a box, moved singly or transformed together.
 */
#include "embroidery/uepexp/cfreemarkerpointcollection.h"

#include "embroidery/uepexp/handlepoints.h"

namespace UEPExp {

void CFreeMarkerPointCollection::setFromBox(const UEPI::CBoundingBox& box)
{
    // The top is maxY, so y grows upwards here.
    mPoints[0].setPosition(static_cast<float>(box.minX), static_cast<float>(box.maxY));
    mPoints[1].setPosition(static_cast<float>(box.maxX), static_cast<float>(box.minY));
}

UEPI::IStitchCoord* CFreeMarkerPointCollection::getPoint(std::int32_t index) { return handlePointAt(mPoints, index); }

void CFreeMarkerPointCollection::setPoint(float x, float y, std::int32_t index)
{
    // Other indices are ignored. Just the one handle is written, so handle 0 may end up to the
    // right of handle 1.
    if (index >= 0 && index < 2)
        mPoints[static_cast<std::size_t>(index)].setPosition(x, y);
}

void CFreeMarkerPointCollection::transform(const UEPI::CTransformation& transformation)
{
    transformHandles(mPoints, transformation);
}

} // namespace UEPExp

#include "embroidery/uepexp/cboxpointcollection.h"

#include "embroidery/uepexp/handlepoints.h"

namespace UEPExp {

void CBoxPointCollection::setFromBox(const UEPI::CBoundingBox& box)
{
    const auto cx = static_cast<float>(box.getCenterX());
    const auto cy = static_cast<float>(box.getCenterY());
    const float xs[3] = { static_cast<float>(box.minX), cx, static_cast<float>(box.maxX) };
    const float ys[3] = { static_cast<float>(box.maxY), cy, static_cast<float>(box.minY) };
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t col = 0; col < 3; ++col)
            mPoints[row * 3 + col].setPosition(xs[col], ys[row]);
}

UEPI::IStitchCoord* CBoxPointCollection::getPoint(std::int32_t index) { return handlePointAt(mPoints, index); }

void CBoxPointCollection::transform(const UEPI::CTransformation& transformation)
{
    transformHandles(mPoints, transformation);
}

} // namespace UEPExp

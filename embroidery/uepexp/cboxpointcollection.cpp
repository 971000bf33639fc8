#include "embroidery/uepexp/cboxpointcollection.h"

namespace UEPExp {

namespace {

template <std::size_t N>
UEPI::IStitchCoord* pointAt(std::array<CStitchCoord, N>& points, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < N ? &points[static_cast<std::size_t>(index)] : nullptr;
}

template <std::size_t N>
void transformAll(std::array<CStitchCoord, N>& points, const UEPI::CTransformation& t)
{
    for (CStitchCoord& p : points) {
        float x = p.getX();
        float y = p.getY();
        t.apply(x, y);
        p.setPosition(x, y);
    }
}

} // namespace

void CBoxPointCollection::setFromBox(const UEPI::CBoundingBox& box)
{
    const auto cx = static_cast<float>(box.getCenterX());
    const auto cy = static_cast<float>(box.getCenterY());
    const float xs[3] = {static_cast<float>(box.minX), cx, static_cast<float>(box.maxX)};
    const float ys[3] = {static_cast<float>(box.maxY), cy, static_cast<float>(box.minY)};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t col = 0; col < 3; ++col)
            m_points[row * 3 + col].setPosition(xs[col], ys[row]);
}

UEPI::IStitchCoord* CBoxPointCollection::getPoint(std::int32_t index)
{
    return pointAt(m_points, index);
}

void CBoxPointCollection::transform(const UEPI::CTransformation& transformation)
{
    transformAll(m_points, transformation);
}

void CFreeMarkerPointCollection::setFromBox(const UEPI::CBoundingBox& box)
{
    m_points[0].setPosition(static_cast<float>(box.minX), static_cast<float>(box.maxY));
    m_points[1].setPosition(static_cast<float>(box.maxX), static_cast<float>(box.minY));
}

UEPI::IStitchCoord* CFreeMarkerPointCollection::getPoint(std::int32_t index)
{
    return pointAt(m_points, index);
}

void CFreeMarkerPointCollection::setPoint(float x, float y, std::int32_t index)
{
    if (index >= 0 && index < 2)
        m_points[static_cast<std::size_t>(index)].setPosition(x, y);
}

void CFreeMarkerPointCollection::transform(const UEPI::CTransformation& transformation)
{
    transformAll(m_points, transformation);
}

} // namespace UEPExp

#include "embroidery/uepi/cboundingbox.h"

#include <algorithm>

namespace UEPI {

void CBoundingBox::merge(const CBoundingBox& other)
{
    if (other.isEmpty())
        return;
    minX = std::min(minX, other.minX);
    maxX = std::max(maxX, other.maxX);
    minY = std::min(minY, other.minY);
    maxY = std::max(maxY, other.maxY);
}

bool CBoundingBox::intersects(const CBoundingBox& other) const
{
    return !(maxX < other.minX || other.maxY < minY || maxY < other.minY || other.maxX < minX);
}

void CBoundingBox::set(std::int32_t newMinX, std::int32_t newMaxY, std::int32_t newMaxX, std::int32_t newMinY)
{
    minX = newMinX;
    maxY = newMaxY;
    maxX = newMaxX;
    minY = newMinY;
}

void CBoundingBox::offset(std::int32_t dx, std::int32_t dy)
{
    minX += dx;
    maxX += dx;
    minY += dy;
    maxY += dy;
}

std::int32_t CBoundingBox::center(std::int32_t a, std::int32_t b)
{
    const std::int64_t c = std::min<std::int64_t>({ 0, a, b });
    // Both differences are not negative, so the division rounds down.
    return static_cast<std::int32_t>(c + (std::int64_t { a } - c + std::int64_t { b } - c) / 2);
}

} // namespace UEPI

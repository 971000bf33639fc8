#pragma once

#include <cstdint>

namespace UEPI {

// A box of design units (0.1 mm, y up). All four bounds zero means empty.
struct CBoundingBox {
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;

    void clearBoundingBox() { minX = maxX = minY = maxY = 0; }
    bool isEmpty() const { return minX == 0 && maxX == 0 && minY == 0 && maxY == 0; }
    // Widens this box to cover other; an empty other changes nothing. The
    // zeros of an empty box take part, so it then also covers the origin.
    void merge(const CBoundingBox& other);
    std::int32_t getWidth() const { return maxX - minX + 1; }
    std::int32_t getHeight() const { return maxY - minY + 1; }
    // Midpoints rounded towards minus infinity, without overflow.
    std::int32_t getCenterX() const { return center(minX, maxX); }
    std::int32_t getCenterY() const { return center(minY, maxY); }
    // Touching boxes intersect.
    bool intersects(const CBoundingBox& other) const;
    void set(std::int32_t newMinX, std::int32_t newMaxY, std::int32_t newMaxX, std::int32_t newMinY);
    void offset(std::int32_t dx, std::int32_t dy);
    bool operator==(const CBoundingBox&) const = default;

    static std::int32_t center(std::int32_t a, std::int32_t b);
};

} // namespace UEPI

#pragma once

#include <cstdint>

namespace UICEby {

// How design coordinates (0.1 mm, y up) fall onto the screen (pixels, y
// down): a scale per axis as screen extent over design extent about a pair
// of centres. Either direction may be replaced by a function (the rotated
// and the tilted views). A plain value, copied freely. Products are taken in
// 64 bits and the results saturated to 32 bits, so a far zoom never
// overflows.
class CDesignViewMapping {
public:
    using TConvert = void (*)(const CDesignViewMapping& mapping, std::int32_t& x, std::int32_t& y);

    // Scale 1:1 about the origin, no rectangle, no functions.
    void reset();
    // Fits the design box into the screen rectangle (bounds included).
    void fitBox(std::int32_t minX, std::int32_t maxY, std::int32_t maxX, std::int32_t minY, std::int32_t left,
        std::int32_t top, std::int32_t right, std::int32_t bottom, bool keepAspect);
    // The same with the design turned by 90 degrees: its x axis points up,
    // its y axis to the left (the hoop area only, aspect kept).
    void fitBoxRotated(std::int32_t minX, std::int32_t maxY, std::int32_t maxX, std::int32_t minY,
        std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, bool keepAspect);
    // A fit with aspect kept into the rectangle less 1 pixel on each side,
    // drawn in a tilted perspective: the bottom edge 1.5 times the top.
    void fitBoxTilted(std::int32_t minX, std::int32_t maxY, std::int32_t maxX, std::int32_t minY,
        std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

    void designToScreen(std::int32_t& x, std::int32_t& y) const;
    void screenToDesign(std::int32_t& x, std::int32_t& y) const;
    // The plain formulas, whatever the functions.
    void plainToScreen(std::int32_t& x, std::int32_t& y) const;
    void plainToDesign(std::int32_t& x, std::int32_t& y) const;

    bool equals(const CDesignViewMapping& other) const;

    // Of the fitted design box: min y, min x, max x, max y (the rotated and
    // tilted fits only).
    std::int32_t rect[4] = { 0, 0, 0, 0 };
    std::int32_t screenExtentX = 1;
    std::int32_t screenExtentY = 1;
    std::int32_t screenCentreX = 0;
    std::int32_t screenCentreY = 0;
    std::int32_t designExtentX = 1;
    std::int32_t designExtentY = 1;
    std::int32_t designCentreX = 0;
    std::int32_t designCentreY = 0;
    TConvert toDesign = nullptr;
    TConvert toScreen = nullptr;
};

// (value - from) * numerator / denominator + to, in 64 bits, truncated
// towards zero and saturated to 32 bits; a denominator of 0 counts as 1.
std::int32_t scaleSaturated(
    std::int64_t value, std::int64_t from, std::int64_t numerator, std::int64_t denominator, std::int64_t to);

} // namespace UICEby

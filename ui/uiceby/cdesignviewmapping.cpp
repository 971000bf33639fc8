/*
 * Converts points between design and screen by integer scaling about a pair of centres. A fit
 * method first derives extents and centres from a design box and a screen rectangle;
 * designToScreen and screenToDesign then use them, through a replacement function if one is set
 * and the plain formulas otherwise. The rotated functions wrap the plain formulas in a quarter
 * turn, while the tilted one bends the rows and widens them towards the bottom. The results pass
 * through scaleSaturated, which keeps them within 32 bits.
 */
#include "ui/uiceby/cdesignviewmapping.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace UICEby {

namespace {

    std::int32_t saturate(std::int64_t value)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }

    // Extents serve as divisors, so an empty or inverted range becomes 1.
    std::int32_t atLeastOne(std::int64_t value) { return value < 1 ? 1 : saturate(value); }

    // Turns first and scales after: with a max y of 500, the point (1000, 500) becomes (0, 1000)
    // before the plain formulas see it.
    void rotatedToScreen(const CDesignViewMapping& mapping, std::int32_t& x, std::int32_t& y)
    {
        // The design's height is kept in the rectangle's max y.
        const std::int32_t u = saturate(static_cast<std::int64_t>(mapping.rect[3]) - y);
        const std::int32_t v = x;
        x = u;
        y = v;
        mapping.plainToScreen(x, y);
    }

    // Undoes the steps in reverse order: the scale comes off first, then the quarter turn.
    void rotatedToDesign(const CDesignViewMapping& mapping, std::int32_t& x, std::int32_t& y)
    {
        mapping.plainToDesign(x, y);
        const std::int32_t u = x;
        const std::int32_t v = y;
        x = v;
        y = saturate(static_cast<std::int64_t>(mapping.rect[3]) - u);
    }

    void tiltedToScreen(const CDesignViewMapping& mapping, std::int32_t& x, std::int32_t& y)
    {
        const std::int64_t minY = mapping.rect[0];
        const std::int64_t maxY = mapping.rect[3];
        // At least 1, because the span divides below and a flat box would give 0.
        const std::int64_t span = std::max<std::int64_t>(maxY - minY, 1);
        const float length = static_cast<float>(span);
        const float t = static_cast<float>(static_cast<std::int64_t>(y) - minY);
        // A curve that leaves both edge rows in place and crowds the rows towards the top. For a
        // box from 0 to 1000, y = 500 gives 0.85 * 500 * 1.4285715, so y1 is 607, while 0 stays 0
        // and 1000 comes out at the top edge.
        const float lifted = std::trunc((1.0F - t * 0.3F / length) * t * -1.4285715F);
        // The clamp comes before the cast, since converting a float outside the integer's range is
        // undefined.
        const std::int64_t y1 = minY - static_cast<std::int64_t>(std::clamp(lifted, -2.0e9F, 2.0e9F));
        // The factor runs from 1 at the top edge to 1.5 at the bottom. It uses the bent row y1,
        // not y, so the sides stay straight on the screen.
        const float widening = (static_cast<float>(maxY - y1) * 0.5F / length + 1.0F)
            * static_cast<float>(mapping.screenExtentX);
        const std::int64_t fx = static_cast<std::int64_t>(std::clamp(std::trunc(widening), -2.0e9F, 2.0e9F));
        x = scaleSaturated(x, mapping.designCentreX, fx, mapping.designExtentX, mapping.screenCentreX);
        y = scaleSaturated(
            mapping.designCentreY, y1, mapping.screenExtentY, mapping.designExtentY, mapping.screenCentreY);
    }

} // namespace

// Multiplies before dividing, as a ratio such as 200 / 1001 would be 0 in integers. The target
// centre is added after the truncation, so rounding is the same on both sides of it: offsets of
// 500 and -500 give 99 and -99.
std::int32_t scaleSaturated(
    std::int64_t value, std::int64_t from, std::int64_t numerator, std::int64_t denominator, std::int64_t to)
{
    if (denominator == 0)
        denominator = 1;
    // 32-bit operands: the product fits 64 bits.
    return saturate((value - from) * numerator / denominator + to);
}

// Assigning a fresh object also covers fields added later.
void CDesignViewMapping::reset() { *this = CDesignViewMapping(); }

// Sets extents and centres only. A rectangle or conversion functions left by a rotated or tilted
// fit stay in force, so call reset before reusing such a mapping for a plain fit.
void CDesignViewMapping::fitBox(std::int32_t minX, std::int32_t maxY, std::int32_t maxX, std::int32_t minY,
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, bool keepAspect)
{
    // The bounds belong to the box, hence the + 1: 0 to 1000 spans 1001 units.
    const std::int32_t dw = atLeastOne(static_cast<std::int64_t>(maxX) - minX + 1);
    const std::int32_t dh = atLeastOne(static_cast<std::int64_t>(maxY) - minY + 1);
    const std::int32_t sw = atLeastOne(static_cast<std::int64_t>(right) - left + 1);
    const std::int32_t sh = atLeastOne(static_cast<std::int64_t>(bottom) - top + 1);
    screenExtentX = sw;
    screenExtentY = sh;
    designExtentX = dw;
    designExtentY = dh;
    if (keepAspect) {
        // The axis with more design units per pixel decides, so the other one fits as well.
        // Doubles are needed here: 1001 / 200 and 1501 / 300 are both 5 in integers, yet the width
        // wins with 5.005 against 5.003.
        const bool byWidth = static_cast<double>(dw) / sw > static_cast<double>(dh) / sh;
        screenExtentX = screenExtentY = byWidth ? sw : sh;
        designExtentX = designExtentY = byWidth ? dw : dh;
    }
    screenCentreX = saturate((static_cast<std::int64_t>(left) + right) / 2);
    screenCentreY = saturate((static_cast<std::int64_t>(top) + bottom) / 2);
    designCentreX = saturate((static_cast<std::int64_t>(minX) + maxX) / 2);
    designCentreY = saturate((static_cast<std::int64_t>(minY) + maxY) / 2);
}

void CDesignViewMapping::fitBoxRotated(std::int32_t minX, std::int32_t maxY, std::int32_t maxX, std::int32_t minY,
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, bool /*keepAspect*/)
{
    // The conversion functions read these by index: the rotated pair uses entry 3, the tilted one
    // entries 0 and 3.
    rect[0] = minY;
    rect[1] = minX;
    rect[2] = maxX;
    rect[3] = maxY;
    // The hoop area (0, 0)-(w, h), turned: h runs across, w up.
    const std::int64_t w = maxX;
    const std::int64_t h = maxY;
    const std::int32_t sw = atLeastOne(static_cast<std::int64_t>(right) - left + 1);
    const std::int32_t sh = atLeastOne(static_cast<std::int64_t>(bottom) - top + 1);
    const bool byWidth = static_cast<double>(h) / sw > static_cast<double>(w) / sh;
    screenExtentX = screenExtentY = byWidth ? sw : sh;
    designExtentX = designExtentY = atLeastOne((byWidth ? h : w) + 1);
    screenCentreX = saturate((static_cast<std::int64_t>(left) + right) / 2);
    screenCentreY = saturate((static_cast<std::int64_t>(top) + bottom) / 2);
    // The centres are in turned coordinates, so the height gives the x centre and the width the y
    // centre.
    designCentreX = saturate(h / 2);
    designCentreY = saturate(w / 2);
    // Set as a pair, so that both directions agree on the turn.
    toScreen = &rotatedToScreen;
    toDesign = &rotatedToDesign;
}

void CDesignViewMapping::fitBoxTilted(std::int32_t minX, std::int32_t maxY, std::int32_t maxX, std::int32_t minY,
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // The plain fit supplies the extents and centres that the tilted function scales with.
    fitBox(minX, maxY, maxX, minY, left + 1, top + 1, right - 1, bottom - 1, true);
    rect[0] = minY;
    rect[1] = minX;
    rect[2] = maxX;
    rect[3] = maxY;
    // The tilt has no inverse function; screenToDesign uses the plain formulas of the fit.
    toDesign = nullptr;
    toScreen = &tiltedToScreen;
}

void CDesignViewMapping::plainToScreen(std::int32_t& x, std::int32_t& y) const
{
    x = scaleSaturated(x, designCentreX, screenExtentX, designExtentX, screenCentreX);
    // Value and centre swap places compared with x, which flips the axis from y up to y down.
    y = scaleSaturated(designCentreY, y, screenExtentY, designExtentY, screenCentreY);
}

void CDesignViewMapping::plainToDesign(std::int32_t& x, std::int32_t& y) const
{
    // The same formula with the extents exchanged. Truncation makes the round trip inexact: at 200
    // pixels for 1001 units, centred on 99 and 500, design x 0 goes to pixel 0 and returns as 5.
    x = scaleSaturated(x, screenCentreX, designExtentX, screenExtentX, designCentreX);
    y = scaleSaturated(screenCentreY, y, designExtentY, screenExtentY, designCentreY);
}

void CDesignViewMapping::designToScreen(std::int32_t& x, std::int32_t& y) const
{
    if (toScreen != nullptr)
        toScreen(*this, x, y);
    else
        plainToScreen(x, y);
}

void CDesignViewMapping::screenToDesign(std::int32_t& x, std::int32_t& y) const
{
    if (toDesign != nullptr)
        toDesign(*this, x, y);
    else
        plainToDesign(x, y);
}

// The function pointers count too, so a rotated and a plain mapping with the same numbers differ.
// A new field must be added here as well.
bool CDesignViewMapping::equals(const CDesignViewMapping& other) const
{
    return std::equal(std::begin(rect), std::end(rect), std::begin(other.rect))
        && screenExtentX == other.screenExtentX && screenExtentY == other.screenExtentY
        && screenCentreX == other.screenCentreX && screenCentreY == other.screenCentreY
        && designExtentX == other.designExtentX && designExtentY == other.designExtentY
        && designCentreX == other.designCentreX && designCentreY == other.designCentreY
        && toDesign == other.toDesign && toScreen == other.toScreen;
}

} // namespace UICEby

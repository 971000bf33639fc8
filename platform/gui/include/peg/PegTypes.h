#pragma once

#include <algorithm>
#include <cstdint>

// The value types of the GUI kit. Coordinates are screen pixels; a rectangle
// holds its four edges inclusively.

struct PegPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const PegPoint&, const PegPoint&) = default;
};

struct PegRect {
    int left = 0;
    int top = 0;
    int right = -1; // a default rectangle is empty
    int bottom = -1;

    constexpr PegRect() = default;
    constexpr PegRect(int l, int t, int r, int b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }

    constexpr void set(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr int width() const { return right - left + 1; }
    constexpr int height() const { return bottom - top + 1; }
    // Empty when right < left or bottom < top: what a collapsed widget has.
    constexpr bool isEmpty() const { return right < left || bottom < top; }
    constexpr bool contains(const PegPoint& p) const
    {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    constexpr bool contains(const PegRect& r) const
    {
        return !r.isEmpty() && r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    constexpr bool overlaps(const PegRect& r) const { return !(*this & r).isEmpty(); }
    constexpr void shift(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr PegRect shifted(int dx, int dy) const { return PegRect(left + dx, top + dy, right + dx, bottom + dy); }

    // The common part; empty when the two do not overlap.
    friend constexpr PegRect operator&(const PegRect& a, const PegRect& b)
    {
        return PegRect(
            std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    friend constexpr PegRect operator|(const PegRect& a, const PegRect& b)
    {
        if (a.isEmpty())
            return b;
        if (b.isEmpty())
            return a;
        return PegRect(
            std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
    }
    friend bool operator==(const PegRect&, const PegRect&) = default;
};

// A colour record handed to the screen: the foreground (lines, frames, text)
// and background (fills) words 0xTTRRGGBB, and flags. Bit 0x01 fills; the
// widget colours' fill modes give 0x21 and 0x11, whose other bits the kit
// keeps but does not paint differently.
struct PegColor {
    static constexpr std::uint8_t noFill = 0x00;
    static constexpr std::uint8_t fill = 0x01;

    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    std::uint8_t flags = noFill;

    constexpr PegColor() = default;
    constexpr PegColor(std::uint32_t fore, std::uint32_t back, std::uint8_t f)
        : foreground(fore)
        , background(back)
        , flags(f)
    {
    }
    constexpr bool fills() const { return (flags & fill) != 0; }

    friend bool operator==(const PegColor&, const PegColor&) = default;
};

// Records of the pixel side of the kit; the screen draws them.
struct PegBitmap;
struct PegFont;

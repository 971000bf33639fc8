/*
 * Paints a box that looks raised or sunk. The rectangle is filled first, then eight lines lay an
 * outer and an inner ring over the fill, and the raised flag decides which two sides get the light
 * colours.
 */
#pragma once

#include <cstdint>

#include "peg/PegScreen.h"

namespace peg_detail {

inline constexpr std::uint32_t white = 0x00FFFFFF;
inline constexpr std::uint32_t lightGrey = 0x00E6E6E6;
inline constexpr std::uint32_t midGrey = 0x00A0A0A0;
inline constexpr std::uint32_t darkGrey = 0x00626262;

// A filled box with a two-pixel edge, lit from the top left when raised and
// from the bottom right when sunk.
inline void drawBevel(PegScreen& s, const PegRect& r, std::uint32_t fill, bool raised)
{
    s.rectangle(r, PegColor(fill, fill, PegColor::fill), 0);
    const std::uint32_t outerLit = raised ? white : darkGrey;
    const std::uint32_t outerShade = raised ? darkGrey : white;
    const std::uint32_t innerLit = raised ? lightGrey : midGrey;
    const std::uint32_t innerShade = raised ? midGrey : lightGrey;
    const auto pen = [](std::uint32_t c) { return PegColor(c, c, PegColor::noFill); };
    // The outer lit lines end one short of the right and bottom edges, because those two corners
    // belong to the shade lines. For a box from 0,0 to 9,9 the top line ends at x 8 and the right
    // line takes x 9.
    s.line(r.left, r.top, r.right - 1, r.top, pen(outerLit));
    s.line(r.left, r.top, r.left, r.bottom - 1, pen(outerLit));
    s.line(r.left, r.bottom, r.right, r.bottom, pen(outerShade));
    s.line(r.right, r.top, r.right, r.bottom, pen(outerShade));
    s.line(r.left + 1, r.top + 1, r.right - 2, r.top + 1, pen(innerLit));
    s.line(r.left + 1, r.top + 1, r.left + 1, r.bottom - 2, pen(innerLit));
    s.line(r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1, pen(innerShade));
    s.line(r.right - 1, r.top + 1, r.right - 1, r.bottom - 1, pen(innerShade));
}

} // namespace peg_detail

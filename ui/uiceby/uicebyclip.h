#pragma once

// Drawing of lines and polygons whose points may lie far off the screen (a
// deep zoom): each is cut to the clip rectangle, widened by a margin that
// hides the cut edges, before it reaches the kit, so that the kit never steps
// through pixels nobody sees. What is visible stays as it was.

#include "peg/PegTypes.h"

#include <cstdint>
#include <vector>

class PegScreen;

namespace UICEby {

struct CClipPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// The part of the line from a to b inside clip (bounds included); false
// when none of it is.
bool clipLine(const PegRect& clip, CClipPoint& a, CClipPoint& b);

// The polygon cut to clip; empty when none of it lies inside.
std::vector<CClipPoint> clipPolygon(const PegRect& clip, const std::vector<CClipPoint>& points);

// The kit's line, polygon and ellipse calls, cut to clip first (grown by a
// margin of a few pixels beyond the frame width).
void drawLine(PegScreen& screen, const PegRect& clip, std::int64_t x1, std::int64_t y1, std::int64_t x2,
    std::int64_t y2, const PegColor& color, int width = 1);
void drawPolygon(PegScreen& screen, const PegRect& clip, const std::vector<CClipPoint>& points,
    const PegColor& color, int frameWidth);
// Nothing when the ellipse's box misses clip.
void drawEllipse(PegScreen& screen, const PegRect& clip, const PegRect& box, const PegColor& color, int frameWidth);

} // namespace UICEby

/*
 * Cuts shapes given in 64-bit coordinates down to the surroundings of a clip rectangle before they
 * reach the screen, which takes int. Lines and polygons go through the same path: grow the clip,
 * cut, narrow to int, draw. Ellipses are passed on whole or dropped. Nothing is kept between
 * calls.
 */
#include "ui/uiceby/uicebyclip.h"

#include "peg/PegScreen.h"

#include <algorithm>
#include <cmath>

namespace UICEby {

namespace {

    // Beyond the frame width, so that a cut edge stays outside what is shown.
    constexpr int kMargin = 4;

    PegRect grown(const PegRect& clip, int width)
    {
        // A width below 1 counts as 1. A clip from 0 to 199 and a width of 1 give a margin of 5,
        // so the cut runs from -5 to 204.
        const int margin = std::max(width, 1) + kMargin;
        return PegRect(clip.left - margin, clip.top - margin, clip.right + margin, clip.bottom + margin);
    }

    enum EEdge { eLeft, eTop, eRight, eBottom };

    // The edges themselves count as inside, so a point that crossing() puts on an edge passes the
    // test for that edge.
    bool inside(const PegRect& clip, EEdge edge, const CClipPoint& p)
    {
        switch (edge) {
        case eLeft:
            return p.x >= clip.left;
        case eTop:
            return p.y >= clip.top;
        case eRight:
            return p.x <= clip.right;
        case eBottom:
            return p.y <= clip.bottom;
        }
        return false;
    }

    // Applied to the offset from a, so the cut point never passes beyond b.
    std::int64_t roundTowardsZero(double value) { return static_cast<std::int64_t>(std::trunc(value)); }

    // Where the edge a-b crosses the clip edge (a and b on its two sides).
    CClipPoint crossing(const PegRect& clip, EEdge edge, const CClipPoint& a, const CClipPoint& b)
    {
        // The divisor cannot be 0, as the two points lie on different sides of the edge. With the
        // right edge at 100, (0, 0) to (200, 50) is cut at y = 50 * 100 / 200 = 25.
        const double dx = static_cast<double>(b.x - a.x);
        const double dy = static_cast<double>(b.y - a.y);
        CClipPoint p;
        if (edge == eLeft || edge == eRight) {
            p.x = edge == eLeft ? clip.left : clip.right;
            p.y = a.y + roundTowardsZero(dy * static_cast<double>(p.x - a.x) / dx);
        } else {
            p.y = edge == eTop ? clip.top : clip.bottom;
            p.x = a.x + roundTowardsZero(dx * static_cast<double>(p.y - a.y) / dy);
        }
        return p;
    }

    // With this limit even the difference of two narrowed values still fits a 32-bit int.
    int narrow(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, -0x3FFFFFFF, 0x3FFFFFFF)); }

} // namespace

// Returns false and leaves both points alone when nothing of the line is inside. With a clip from
// 0 to 100, (-50, 50) to (150, 50) gives t0 = 0.25 and t1 = 0.75, so the ends become (0, 50) and
// (100, 50).
bool clipLine(const PegRect& clip, CClipPoint& a, CClipPoint& b)
{
    // Liang-Barsky over the four edges.
    const double dx = static_cast<double>(b.x - a.x);
    const double dy = static_cast<double>(b.y - a.y);
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { static_cast<double>(a.x - clip.left), static_cast<double>(clip.right - a.x),
        static_cast<double>(a.y - clip.top), static_cast<double>(clip.bottom - a.y) };
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the line is either wholly outside it or not limited by it, and
        // dividing would fail.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const CClipPoint start = a;
    if (t1 < 1.0)
        b = CClipPoint { start.x + std::llround(t1 * dx), start.y + std::llround(t1 * dy) };
    if (t0 > 0.0)
        a = CClipPoint { start.x + std::llround(t0 * dx), start.y + std::llround(t0 * dy) };
    return true;
}

std::vector<CClipPoint> clipPolygon(const PegRect& clip, const std::vector<CClipPoint>& points)
{
    // Sutherland-Hodgman, one clip edge after the other.
    std::vector<CClipPoint> result = points;
    for (const EEdge edge : { eLeft, eTop, eRight, eBottom }) {
        if (result.empty())
            break;
        std::vector<CClipPoint> input;
        input.swap(result);
        // Starting with the last point includes the closing edge of the polygon.
        CClipPoint previous = input.back();
        for (const CClipPoint& current : input) {
            const bool currentIn = inside(clip, edge, current);
            // The crossing goes in before the current point to keep the order of the outline.
            if (currentIn != inside(clip, edge, previous))
                result.push_back(crossing(clip, edge, previous, current));
            if (currentIn)
                result.push_back(current);
            previous = current;
        }
    }
    return result;
}

void drawLine(PegScreen& screen, const PegRect& clip, std::int64_t x1, std::int64_t y1, std::int64_t x2,
    std::int64_t y2, const PegColor& color, int width)
{
    CClipPoint a { x1, y1 };
    CClipPoint b { x2, y2 };
    if (!clipLine(grown(clip, width), a, b))
        return;
    screen.line(narrow(a.x), narrow(a.y), narrow(b.x), narrow(b.y), color, width);
}

void drawPolygon(PegScreen& screen, const PegRect& clip, const std::vector<CClipPoint>& points,
    const PegColor& color, int frameWidth)
{
    const std::vector<CClipPoint> cut = clipPolygon(grown(clip, frameWidth), points);
    // A single point left over has no edge to draw.
    if (cut.size() < 2)
        return;
    std::vector<PegPoint> kit;
    kit.reserve(cut.size());
    for (const CClipPoint& p : cut)
        kit.push_back(PegPoint { narrow(p.x), narrow(p.y) });
    screen.polygon(kit.data(), static_cast<int>(kit.size()), color, frameWidth);
}

void drawEllipse(PegScreen& screen, const PegRect& clip, const PegRect& box, const PegColor& color, int frameWidth)
{
    // The box is not cut, because a smaller box would give another curve. Touching the clip counts
    // as overlapping.
    if (box.right < clip.left || box.left > clip.right || box.bottom < clip.top || box.top > clip.bottom)
        return;
    screen.ellipse(box, color, frameWidth);
}

} // namespace UICEby

// Satin columns and fills laid anew over their scaled sides, the splitting of
// long satin stitches, the fill continuation test and the motif search.

#include "embroidery/esp/cenginestate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace ESP {
namespace engine {

    namespace {

        constexpr float kOffsets[6] = { 0.05F, 0.15F, 0.15F, 0.05F, 0.25F, 0.25F };
        // A column never yields more stitches than this per input stitch.
        constexpr int kMaxPerStitch = 64;

        struct CPoint {
            float x;
            float y;
        };

        CEngineState& s() { return state(); }

        float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

        // The point side emits one zigzag point: (x, y) scaled, its side,
        // whether it is the first point of the column, and its position
        // along the column.
        using EmitFn = std::function<void(float, float, int, bool, float)>;

        // The two sides of a zigzag of points (unscaled, alternating sides),
        // scaled: point i lies at column position i / 2 on side i % 2, and
        // each side is the polyline of its points.
        class CColumnSides {
        public:
            explicit CColumnSides(const std::vector<CPoint>& zig)
                : mZig(zig)
            {
            }
            CPoint at(int side, float c) const
            {
                CEngineState& e = s();
                const int count = static_cast<int>(mZig.size());
                const float raw = 2.0F * c;
                int i = static_cast<int>(std::floor((raw - static_cast<float>(side)) / 2.0F)) * 2 + side;
                const int lastOfSide = (count - 1 - side) / 2 * 2 + side;
                if (i < side)
                    i = side;
                if (i > lastOfSide)
                    i = lastOfSide;
                const CPoint& a = mZig[static_cast<std::size_t>(i)];
                if (i + 2 > lastOfSide || raw <= static_cast<float>(i))
                    return CPoint { a.x * e.sx, a.y * e.sy };
                const CPoint& b = mZig[static_cast<std::size_t>(i + 2)];
                const float f = std::clamp((raw - static_cast<float>(i)) / 2.0F, 0.0F, 1.0F);
                return CPoint { (a.x + (b.x - a.x) * f) * e.sx, (a.y + (b.y - a.y) * f) * e.sy };
            }

        private:
            const std::vector<CPoint>& mZig;
        };

        // Lays a column over a zigzag of points (unscaled, alternating sides):
        // a new stitch each time the scaled advance across the stitch reaches
        // the target spacing, which is measured on the unscaled input (or
        // fixed, when spacing > 0).
        void layColumn(const std::vector<CPoint>& zig, float density, float fixedSpacing, const EmitFn& emit)
        {
            CEngineState& e = s();
            const int count = static_cast<int>(zig.size());
            if (count < 2)
                return;
            const int stitches = count - 1;
            const CColumnSides sides(zig);
            auto sideAt = [&sides](int side, float c) { return sides.at(side, c); };
            // The target spacing of stitch j, on the unscaled input: the
            // larger of how far the side points before and after its start
            // lie across it (two stitches apart: halved).
            std::vector<float> spacing(static_cast<std::size_t>(stitches), 0.0F);
            // The largest target up to each stitch: widening stops with the
            // first wide one.
            std::vector<float> largestSoFar(static_cast<std::size_t>(stitches), 0.0F);
            float largest = 0.0F;
            for (int j = 0; j < stitches; ++j) {
                float t = fixedSpacing;
                if (t <= 0.0F) {
                    const CPoint& a0 = zig[static_cast<std::size_t>(j)];
                    const CPoint& a1 = zig[static_cast<std::size_t>(j + 1)];
                    const float dx = a1.x - a0.x;
                    const float dy = a1.y - a0.y;
                    const float len = std::hypot(dx, dy);
                    t = 0.0F;
                    for (const int k : { j - 2, j + 2 }) {
                        if (len <= 0.0F || k < 0 || k >= count)
                            continue;
                        const CPoint& n = zig[static_cast<std::size_t>(k)];
                        t = std::max(t, std::fabs(cross(n.x - a0.x, n.y - a0.y, dx, dy)) / len / 2.0F);
                    }
                    if (t <= 0.0F && j > 0)
                        t = spacing[static_cast<std::size_t>(j - 1)] / density;
                    t *= density;
                }
                t = std::max(t, 0.05F);
                spacing[static_cast<std::size_t>(j)] = t;
                largest = std::max(largest, t);
                largestSoFar[static_cast<std::size_t>(j)] = largest;
            }
            const float length = static_cast<float>(stitches) / 2.0F;
            auto stitchAt = [&](float c) {
                return static_cast<std::size_t>(std::clamp(static_cast<int>(2.0F * c), 0, stitches - 1));
            };
            auto spacingAt = [&](float c) { return spacing[stitchAt(c)]; };
            auto place = [&](float c, int side, bool first) {
                CPoint p = sideAt(side, c);
                if (e.meanScale > 1.0F && largestSoFar[stitchAt(c)] < e.t.widenSpacing && !first) {
                    const CPoint o = sideAt(1 - side, c);
                    const float dx = p.x - o.x;
                    const float dy = p.y - o.y;
                    const float len = std::hypot(dx, dy);
                    if (len > 0.0F) {
                        const float grow = (e.meanScale - 1.0F) / 2.0F * spacingAt(c);
                        p.x += dx / len * grow;
                        p.y += dy / len * grow;
                    }
                }
                emit(p.x, p.y, side, first, c);
            };
            int side = 0;
            place(0.0F, side, true);
            const float step = 1.0F / 32.0F;
            float advance = 0.0F;
            auto midAt = [&](float c) {
                const CPoint s0 = sideAt(0, c);
                const CPoint s1 = sideAt(1, c);
                return CPoint { (s0.x + s1.x) / 2.0F, (s0.y + s1.y) / 2.0F };
            };
            CPoint mid = midAt(0.0F);
            int made = 0;
            for (float c = step; c < length - 1e-4F && made < kMaxPerStitch * stitches; c += step) {
                const CPoint s0 = sideAt(0, c);
                const CPoint s1 = sideAt(1, c);
                const CPoint m { (s0.x + s1.x) / 2.0F, (s0.y + s1.y) / 2.0F };
                const float dx = s1.x - s0.x;
                const float dy = s1.y - s0.y;
                const float len = std::hypot(dx, dy);
                // The advance across the current stitch direction.
                advance += len > 0.0F ? std::fabs(cross(m.x - mid.x, m.y - mid.y, dx, dy)) / len
                                      : std::hypot(m.x - mid.x, m.y - mid.y);
                mid = m;
                if (advance >= spacingAt(c)) {
                    advance = 0.0F;
                    side = 1 - side;
                    place(c, side, false);
                    ++made;
                }
            }
            // The column ends where its input ended.
            const int lastSide = stitches % 2;
            const CPoint tail = sideAt(lastSide, length);
            if (side == lastSide)
                emit(sideAt(1 - side, length).x, sideAt(1 - side, length).y, 1 - side, false, length);
            emit(tail.x, tail.y, lastSide, false, length);
        }

        // Marked turning points of the side of point p: where the side turns by 45° to 315°.
        bool sideTurns(int p, int n, float limit)
        {
            CEngineState& e = s();
            if (p - 2 < 1 || p + 2 > n)
                return false;
            const CRunPoint& a = e.run[p - 2];
            const CRunPoint& b = e.run[p];
            const CRunPoint& c = e.run[p + 2];
            const float t = angleBetween(direction(b.x - a.x, b.y - a.y), direction(c.x - b.x, c.y - b.y));
            return t >= limit;
        }

    } // namespace

    void emitSatinPoint(float x, float y, int side)
    {
        CEngineState& e = s();
        if (e.splitting && e.satinLastX < kNoValue) {
            const float g = distance(e.satinLastX, e.satinLastY, x, y);
            if (g > e.splitLength - 0.05F) {
                const int n = static_cast<int>(g / e.splitLength + 0.3F) + 1;
                if (side != e.satinSide)
                    e.offsetIndex = (e.offsetIndex + 1) % 6;
                const float offset = kOffsets[e.offsetIndex];
                for (int h = 1; h <= n; ++h) {
                    const float m = g / static_cast<float>(n) * (static_cast<float>(h) - offset);
                    const float rest = g - m;
                    if (m > e.minPiece && rest >= e.minPiece)
                        emitTarget(
                            e.satinLastX + (x - e.satinLastX) * m / g, e.satinLastY + (y - e.satinLastY) * m / g);
                    if (rest < e.splitLength)
                        break;
                }
            }
        }
        emitTarget(x, y);
        e.satinLastX = x;
        e.satinLastY = y;
        e.satinSide = side;
    }

    void regenerateSatin(int n)
    {
        CEngineState& e = s();
        int marks[2] = { 0, 0 };
        for (int p = 1; p <= n; ++p)
            if (sideTurns(p, n, 45.0F * kRadPerDegree))
                ++marks[p % 2];
        const float share0 = static_cast<float>(marks[0]) / static_cast<float>(n);
        const float share1 = static_cast<float>(marks[1]) / static_cast<float>(n);
        std::vector<int> cuts { 1 };
        if (!(share0 > e.t.shareHigh && share1 > e.t.shareHigh)) {
            for (int p = 3; p <= n - 2; ++p)
                if (sideTurns(p, n, e.t.sideSplit) && p - cuts.back() >= 2)
                    cuts.push_back(p);
        }
        if (cuts.back() != n)
            cuts.push_back(n);
        e.satinLastX = e.run[1].x * e.sx;
        e.satinLastY = e.run[1].y * e.sy;
        e.satinSide = 0;
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            std::vector<CPoint> zig;
            for (int p = cuts[c]; p <= cuts[c + 1]; ++p)
                zig.push_back({ e.run[p].x, e.run[p].y });
            const int parity = cuts[c] % 2;
            layColumn(zig, e.satinDensity, 0.0F, [&](float x, float y, int side, bool first, float) {
                // The column's first point was emitted before it.
                if (first && c > 0)
                    return;
                emitSatinPoint(x, y, side ^ parity);
            });
        }
    }

    void regenerateFill(int n)
    {
        CEngineState& e = s();
        // Rows: the run turns back at its turning points.
        std::vector<int> ends { 1 };
        for (int p = 3; p < n; ++p)
            if (std::fabs(e.run[p].turn - kPi) < e.t.backAndForth && p - ends.back() >= 1)
                ends.push_back(p - 1);
        if (ends.back() != n)
            ends.push_back(n);
        if (ends.size() < 3) {
            for (int p = 1; p <= n; ++p)
                emitTarget(e.run[p].x * e.sx, e.run[p].y * e.sy);
            return;
        }
        // Fill stitch length from the last full row.
        float longest = 0.0F;
        float length = 0.0F;
        for (std::size_t r = 0; r + 1 < ends.size(); ++r) {
            float sum = 0.0F;
            int counted = 0;
            const int stitchesInRow = ends[r + 1] - ends[r];
            for (int p = ends[r] + 1; p <= ends[r + 1]; ++p)
                longest = std::max(longest, e.run[p].length);
            if (stitchesInRow <= 2)
                continue;
            for (int p = ends[r] + 1; p <= ends[r + 1]; ++p) {
                if (e.run[p].length > longest / 2.0F) {
                    sum += e.run[p].length;
                    ++counted;
                }
            }
            if (counted > 0)
                length = sum / static_cast<float>(counted);
        }
        if (length <= 0.0F)
            length = std::min(longest, e.lengthLimit);
        length *= e.fillFactor;
        length = std::max(length, 0.3F);
        // Mean spacing between rows on the unscaled input.
        std::vector<CPoint> zig;
        for (int p : ends)
            zig.push_back({ e.run[p].x, e.run[p].y });
        float sum = 0.0F;
        int counted = 0;
        for (std::size_t r = 0; r + 2 < zig.size(); ++r) {
            const float dx = zig[r + 1].x - zig[r].x;
            const float dy = zig[r + 1].y - zig[r].y;
            const float len = std::hypot(dx, dy);
            if (len <= 0.0F)
                continue;
            sum += std::fabs(cross(zig[r + 2].x - zig[r].x, zig[r + 2].y - zig[r].y, dx, dy)) / len / 2.0F
                * e.fillDensity;
            ++counted;
        }
        const float spacing = counted > 0 ? sum / static_cast<float>(counted) : 0.0F;
        float phase = 0.0F;
        float offsets[2] = { 0.25F * length, 0.75F * length };
        int row = 0;
        const CColumnSides sides(zig);
        CPoint from { e.run[1].x * e.sx, e.run[1].y * e.sy };
        float fromPosition = 0.0F;
        auto moveTo = [&from](const CPoint& to) {
            if (distance(from.x, from.y, to.x, to.y) >= 0.01F)
                emitTarget(to.x, to.y);
            from = to;
        };
        layColumn(zig, e.fillDensity, spacing > 0.01F ? spacing : 0.0F,
            [&](float x, float y, int side, bool first, float position) {
                if (first) {
                    emitTarget(x, y);
                    from = { x, y };
                    fromPosition = position;
                    return;
                }
                // The row goes straight across, between the points of both
                // sides midway between this row's end and the last one's, so
                // that rows lie parallel at the spacing; the needle steps
                // along the side to the row's start.
                const float middle = (fromPosition + position) / 2.0F;
                fromPosition = position;
                moveTo(sides.at(1 - side, middle));
                const CPoint start = from;
                const CPoint end = sides.at(side, middle);
                const float rowLength = distance(start.x, start.y, end.x, end.y);
                float at = std::fmod(phase + offsets[row % 2], length);
                float previous = 0.0F;
                float lastPlaced = 0.0F;
                while (at < rowLength - 0.01F && rowLength > 0.0F) {
                    if (at - previous >= 0.01F) {
                        emitTarget(
                            start.x + (end.x - start.x) * at / rowLength, start.y + (end.y - start.y) * at / rowLength);
                        previous = at;
                        lastPlaced = at;
                    }
                    at += length;
                }
                emitTarget(end.x, end.y);
                from = end;
                phase = std::clamp(rowLength - lastPlaced, 0.0F, length);
                ++row;
            });
        // The fill ends where its input ended.
        moveTo({ zig.back().x * e.sx, zig.back().y * e.sy });
    }

    bool continuesFill(int p)
    {
        CEngineState& e = s();
        const CThresholds& t = e.t;
        const CRunPoint& q = e.run[p];
        CFillContinuation& f = e.fill;
        if (!f.started || f.run != e.runSerial) {
            f = CFillContinuation {};
            f.started = true;
            f.run = e.runSerial;
            f.rowDirection = e.run[p - 1].direction;
            f.rowLength = e.run[p - 1].length;
            f.side = e.run[p - 1].turn < kPi;
            f.rowEndX = e.run[p - 2].x;
            f.rowEndY = e.run[p - 2].y;
        }
        const bool straight = q.turn < t.lineTurn || q.turn > kTwoPi - t.lineTurn;
        if (straight && angleBetween(q.direction, f.rowDirection) < t.lineTurn) {
            f.rowLength += q.length;
            if (e.kind == ERunKind::LineStitch && !(q.length < t.lineLength))
                e.kind = ERunKind::Fill;
            return true;
        }
        // A row end: the run turns back. The first stitch of a row of
        // staggered penetrations may be short and turn back well beyond 20
        // degrees short of a full reversal (0.4 mm over 1 mm is 22), so a row
        // starts within 20 + 40 degrees: within 20 such starts would be taken
        // for line stitches, and an odd number of them would leave the fill
        // to be scaled point by point.
        const float reversal = angleBetween(q.direction, std::fmod(f.rowDirection + kPi, kTwoPi));
        if (reversal < t.fillReversal + t.fillStart) {
            const bool side = q.turn < kPi;
            if (f.rows > 0 && side == f.side)
                return false;
            if (f.rows > 0) {
                const float shorter = std::min(f.rowLength, f.previousRowLength);
                const float longer = std::max(f.rowLength, f.previousRowLength);
                if (longer > 0.0F
                    && (shorter / longer < t.fillRowRatio
                        || std::fabs(f.rowLength - f.previousRowLength) > t.fillRowDifference))
                    return false;
            }
            const CRunPoint& corner = e.run[p - 1];
            const float endDirection = direction(corner.x - f.rowEndX, corner.y - f.rowEndY);
            if (f.rows > 3 && f.endDirection < kNoValue && angleBetween(endDirection, f.endDirection) > t.fillDirection
                && angleBetween(endDirection, std::fmod(f.endDirection + kPi, kTwoPi)) > t.fillDirection)
                return false;
            f.endDirection = endDirection;
            f.rowEndX = corner.x;
            f.rowEndY = corner.y;
            f.previousRowLength = f.rowLength;
            f.rowLength = q.length;
            f.rowDirection = q.direction;
            f.side = side;
            ++f.rows;
            e.run[p].flag = 1;
            return true;
        }
        // A short stitch near the line of the two before turns the run into
        // a line-stitch run and back.
        const CRunPoint& a = e.run[p - 2];
        const CRunPoint& b = e.run[p - 1];
        if (q.length < t.lineLength && distanceFromLine(q.x, q.y, a.x, a.y, direction(b.x - a.x, b.y - a.y)) < 3.0F) {
            e.kind = e.kind == ERunKind::Fill ? ERunKind::LineStitch : ERunKind::Fill;
            f.rowDirection = q.direction;
            return true;
        }
        return false;
    }

    int findMotif(int first, int end)
    {
        CEngineState& e = s();
        const CThresholds& t = e.t;
        std::vector<CPoint> pts { { e.run[1].x, e.run[1].y } };
        std::vector<int> index;
        for (int i = first; i < end && pts.size() < 3 * 12 + 1; ++i) {
            if (!e.stitches[i].codes.empty())
                continue;
            pts.push_back({ e.stitches[i].x, e.stitches[i].y });
            index.push_back(i);
        }
        const int count = static_cast<int>(pts.size()) - 1;
        auto len = [&](int i) { return distance(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y); };
        auto matches = [&](int a, int b) {
            // Stitch a and stitch b alike, and their end points alike relative to where they started.
            if (std::fabs(len(a) - len(b)) > t.motifLength)
                return false;
            return distance(pts[a].x - pts[a - 1].x, pts[a].y - pts[a - 1].y, pts[b].x - pts[b - 1].x,
                       pts[b].y - pts[b - 1].y)
                <= t.motifPosition;
        };
        for (int g = 6; g <= 12; ++g) {
            if (2 * g > count)
                break;
            bool repeats = true;
            for (int i = 1; i <= g && repeats; ++i)
                repeats = matches(i, i + g);
            if (!repeats)
                continue;
            // A group with a shorter period, or one that turns back, is a line, a satin or a fill.
            bool shorter = false;
            for (int d = 1; d < 6 && !shorter; ++d) {
                bool all = true;
                for (int i = 1; i + d <= g && all; ++i)
                    all = matches(i, i + d);
                shorter = all;
            }
            if (shorter)
                continue;
            bool reverses = false;
            for (int i = 2; i <= g && !reverses; ++i) {
                const float a = direction(pts[i - 1].x - pts[i - 2].x, pts[i - 1].y - pts[i - 2].y);
                const float b = direction(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
                reverses = std::fabs(angleBetween(a, b) - kPi) < t.backAndForth;
            }
            if (reverses)
                continue;
            int reps = 2;
            while ((reps + 1) * g <= count) {
                bool more = true;
                for (int i = 1; i <= g && more; ++i)
                    more = matches(reps * g + i - g, reps * g + i);
                if (!more)
                    break;
                ++reps;
            }
            return index[static_cast<std::size_t>(reps * g - 1)] - first + 1;
        }
        return 0;
    }

} // namespace engine
} // namespace ESP

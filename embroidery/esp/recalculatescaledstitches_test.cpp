#include "embroidery/esp/recalculatescaledstitches.h"

#include "embroidery/esp/iespdataprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ESP {
namespace {

    struct Record {
        std::int32_t dx, dy, kind;
        bool operator==(const Record&) const = default;
    };

    void PrintTo(const Record& r, std::ostream* os) { *os << "(" << r.dx << ", " << r.dy << ", " << r.kind << ")"; }

    // Feeds records with the engine's input kinds and keeps what comes back.
    class CRecords : public IEspDataProvider {
    public:
        explicit CRecords(std::vector<Record> input)
            : mInput(std::move(input))
        {
        }
        bool getNextStitch(std::int32_t& dx, std::int32_t& dy, CStitchAttributes& attributes) override
        {
            if (mNext >= mInput.size())
                return false;
            const Record& r = mInput[mNext++];
            dx = r.dx;
            dy = r.dy;
            attributes = CStitchAttributes {};
            attributes.words[0] = r.kind;
            return true;
        }
        void putStitch(const std::int32_t& dx, const std::int32_t& dy, const std::int32_t& kind) override
        {
            output.push_back({ static_cast<std::int8_t>(dx & 0xFF), static_cast<std::int8_t>(dy & 0xFF), kind });
        }

        std::vector<Record> output;

    private:
        std::vector<Record> mInput;
        std::size_t mNext = 0;
    };

    std::vector<Record> recalculate(
        const std::vector<Record>& input, float sx, float sy, float split = 0.0F, float density = 1.0F)
    {
        CRecords records(input);
        RecalculateScaledStitches(sx, sy, density, split, records);
        return records.output;
    }

    struct Point {
        long x, y;
    };

    // The absolute points of a record sequence, from the origin.
    std::vector<Point> pointsOf(const std::vector<Record>& records)
    {
        std::vector<Point> points { { 0, 0 } };
        for (const Record& r : records)
            if (r.dx != 0 || r.dy != 0)
                points.push_back({ points.back().x + r.dx, points.back().y + r.dy });
        return points;
    }

    // A running line of n stitches of the given length along x.
    std::vector<Record> runningLine(int n, int length)
    {
        std::vector<Record> line(static_cast<std::size_t>(n), Record { length, 0, 0 });
        line.push_back({ 0, 0, 3 });
        return line;
    }

    // A satin column along y: zigzag stitches of the given width (0.1 mm),
    // spacing between the stitches of one side.
    std::vector<Record> satinColumn(int stitches, int width, int spacing)
    {
        std::vector<Record> column;
        for (int i = 0; i < stitches; ++i)
            column.push_back({ i % 2 == 0 ? width : -width, spacing / 2, 0 });
        column.push_back({ 0, 0, 3 });
        return column;
    }

    // A fill of rows along x: rows of stitches, each row one row spacing up.
    std::vector<Record> fillRows(int rows, int perRow, int length, int spacing)
    {
        std::vector<Record> fill;
        for (int r = 0; r < rows; ++r) {
            const int sign = r % 2 == 0 ? 1 : -1;
            for (int i = 0; i < perRow; ++i)
                fill.push_back({ sign * length, i == 0 && r > 0 ? spacing : 0, 0 });
        }
        fill.push_back({ 0, 0, 3 });
        return fill;
    }

    TEST(RecalculateScaledStitches, UnchangedScalesGiveThePointsBackWithLongMovesAsJumpPieces)
    {
        const std::vector<Record> input = { { 20, 5, 0 }, { -7, 30, 0 }, { 300, 0, 0 }, { 10, 10, 0 }, { 0, 0, 3 } };
        const std::vector<Record> expected
            = { { 20, 5, 0 }, { -7, 30, 0 }, { 100, 0, 1 }, { 100, 0, 1 }, { 100, 0, 0 }, { 10, 10, 3 }, { 0, 0, 3 } };
        // Scales outside 0.01 .. 3 count as 1.
        for (float scale : { 1.0F, 0.005F, 3.5F }) {
            SCOPED_TRACE(scale);
            EXPECT_EQ(recalculate(input, scale, scale), expected);
        }
        // A move of 128 is two pieces, one of 127 stays whole.
        EXPECT_EQ(recalculate({ { 128, 0, 0 }, { 127, 0, 0 }, { 0, 0, 3 } }, 1.0F, 1.0F),
            (std::vector<Record> { { 64, 0, 1 }, { 64, 0, 0 }, { 127, 0, 3 }, { 0, 0, 3 } }));
    }

    TEST(RecalculateScaledStitches, KindsLandOnTheMoveThatReachedTheirPosition)
    {
        // Jump in, trim, a new layer, a trim where the last stitch ended
        // (kept as a move of nothing after that stitch), end.
        const std::vector<Record> input = { { 20, 0, 0 }, { 50, 40, 88 }, { 20, 0, 0 }, { 10, 0, 89 }, { 0, 30, 2 },
            { 10, 0, 0 }, { 0, 0, 89 }, { 5, 0, 0 }, { 0, 0, 3 } };
        EXPECT_EQ(recalculate(input, 1.0F, 1.0F),
            (std::vector<Record> { { 20, 0, 0 }, { 50, 40, 88 }, { 20, 0, 0 }, { 10, 0, 89 }, { 0, 30, 2 },
                { 10, 0, 0 }, { 0, 0, 89 }, { 5, 0, 3 }, { 0, 0, 3 } }));
    }

    TEST(RecalculateScaledStitches, ANewLayerOrAJumpWithoutAMoveKeepsTheStitchBeforeIt)
    {
        // The colour changes (or the needle jumps) where the last stitch
        // ended: that stitch stays a stitch and the change follows it as a
        // move of nothing.
        for (std::int32_t kind : { 2, 88 }) {
            for (float scale : { 1.0F, 1.5F }) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", scale " << scale);
                const std::vector<Record> input
                    = { { 20, 0, 0 }, { 10, 0, 0 }, { 0, 0, kind }, { 10, 0, 0 }, { 0, 0, 3 } };
                const std::vector<Record> output = recalculate(input, scale, scale);
                const auto change
                    = std::find_if(output.begin(), output.end(), [kind](const Record& r) { return r.kind == kind; });
                ASSERT_NE(change, output.end());
                EXPECT_EQ(change->dx, 0);
                EXPECT_EQ(change->dy, 0);
                ASSERT_NE(change, output.begin());
                EXPECT_EQ((change - 1)->kind, 0);
                EXPECT_EQ(pointsOf(output).back().x, static_cast<long>(std::lround(40 * scale)));
            }
        }
    }

    TEST(RecalculateScaledStitches, AScaledJumpOrColourChangeIsOneMoveNotSewn)
    {
        // Running lines joined by a jump and by a colour change that move
        // like one more stitch of the line.
        std::vector<Record> input;
        for (const Record& link : { Record { 25, 0, 88 }, Record { 25, 0, 2 }, Record { 0, 0, 3 } }) {
            for (int i = 0; i < 10; ++i)
                input.push_back({ 25, 0, 0 });
            input.push_back(link);
        }
        // Each is the whole scaled move of 3.75 mm, none of it laid as stitches.
        std::vector<std::int32_t> kinds;
        for (const Record& r : recalculate(input, 1.5F, 1.5F)) {
            if (r.kind != 88 && r.kind != 2)
                continue;
            kinds.push_back(r.kind);
            EXPECT_NEAR(r.dx, 37.5, 1.0) << r.kind;
            EXPECT_EQ(r.dy, 0) << r.kind;
        }
        EXPECT_EQ(kinds, (std::vector<std::int32_t> { 88, 2 }));
    }

    TEST(RecalculateScaledStitches, EdgeInputsYieldOnlyWhatTheyHold)
    {
        // A single coordinate: the end record only.
        EXPECT_EQ(recalculate({ { 0, 0, 3 } }, 1.5F, 1.5F), (std::vector<Record> { { 0, 0, 3 } }));
        EXPECT_EQ(recalculate({}, 1.0F, 1.0F), (std::vector<Record> { { 0, 0, 3 } }));
        // Positions at or beyond 30000 are not loaded: the far stitch is left out.
        const std::vector<Record> far = { { 20, 0, 0 }, { 30000, 0, 0 }, { -30000, 10, 0 }, { 0, 0, 3 } };
        EXPECT_EQ(recalculate(far, 1.0F, 1.0F), (std::vector<Record> { { 20, 0, 0 }, { 0, 10, 3 }, { 0, 0, 3 } }));
    }

    TEST(RecalculateScaledStitches, AScaledRunningLineKeepsItsStitchLength)
    {
        const std::vector<Record> out = recalculate(runningLine(30, 25), 1.5F, 1.5F);
        const std::vector<Point> points = pointsOf(out);
        ASSERT_GE(points.size(), 40U);
        // The line ends at its scaled end, with stitches of the input length.
        EXPECT_NEAR(static_cast<double>(points.back().x), 30 * 25 * 1.5, 2.0);
        EXPECT_EQ(points.back().y, 0);
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
            EXPECT_NEAR(static_cast<double>(points[i].x - points[i - 1].x), 25.0, 1.0) << i;
        EXPECT_EQ(out.back(), (Record { 0, 0, 3 }));
    }

    TEST(RecalculateScaledStitches, ASatinColumnKeepsItsSpacingAndTakesTheNewWidth)
    {
        // A dense column, and a sparse one whose stitches slant by 20 degrees
        // each way.
        for (int spacing : { 4, 30 }) {
            SCOPED_TRACE(spacing);
            const std::vector<Record> column = satinColumn(40, 40, spacing);
            const std::vector<Point> in = pointsOf(column);
            const std::vector<Point> out = pointsOf(recalculate(column, 2.0F, 2.0F));
            // Twice as long at the same spacing: about twice the stitches.
            EXPECT_GT(out.size(), in.size() * 3 / 2);
            EXPECT_LT(out.size(), in.size() * 5 / 2);
            long maxX = 0;
            for (const Point& p : out)
                maxX = std::max(maxX, p.x);
            EXPECT_NEAR(static_cast<double>(maxX), 80.0, 6.0);
            EXPECT_NEAR(static_cast<double>(out.back().y), static_cast<double>(in.back().y) * 2.0, 2.0);
        }
    }

    TEST(RecalculateScaledStitches, ASatinColumnTakesTheWiderOfTheSpacingsAroundEachStitch)
    {
        // Side points two close, two far: each stitch starts with a close
        // neighbour on one hand and a far one on the other, so that its
        // spacing is the far one's.
        std::vector<Record> column;
        const int steps[4] = { 2, 2, 5, 5 };
        for (int i = 0; i < 60; ++i)
            column.push_back({ i % 2 == 0 ? 40 : -40, steps[i % 4], 0 });
        column.push_back({ 0, 0, 3 });
        // 21 mm of column, 42 mm scaled, at stitch spacings of 0.5 and
        // 0.35 mm in turn (the nearer neighbours would give 0.2 mm in place
        // of every other 0.5 mm, and some 120 stitches).
        const std::vector<Point> out = pointsOf(recalculate(column, 2.0F, 2.0F));
        EXPECT_NEAR(static_cast<double>(out.size()), 42.0 / 0.425, 8.0);
        EXPECT_NEAR(static_cast<double>(out.back().y), 420.0, 4.0);
    }

    TEST(RecalculateScaledStitches, ADenseSatinColumnIsWidenedUntilItsFirstWideSpacing)
    {
        // A 6 mm column: 30 stitches 0.6 mm apart, then 30 stitches 1.2 mm
        // apart. Twice the size, the dense part's ends move out by half its
        // spacing (0.3 mm); from the first wide spacing on they stay on the
        // sides.
        std::vector<Record> column;
        for (int i = 0; i < 60; ++i)
            column.push_back({ i % 2 == 0 ? 60 : -60, i < 30 ? 6 : 12, 0 });
        column.push_back({ 0, 0, 3 });
        long lo[2] = { 0, 0 };
        long hi[2] = { 0, 0 };
        for (const Point& p : pointsOf(recalculate(column, 2.0F, 2.0F))) {
            const int part = p.y < 2 * 30 * 6 ? 0 : 1;
            lo[part] = std::min(lo[part], p.x);
            hi[part] = std::max(hi[part], p.x);
        }
        EXPECT_LE(lo[0], -2);
        EXPECT_GE(hi[0], 122);
        EXPECT_GE(lo[1], -1);
        EXPECT_LE(hi[1], 121);
    }

    TEST(RecalculateScaledStitches, ASplitLengthScalesByOneHundredthAndSplitsLongSatinStitches)
    {
        // Satin stitches of 10 mm split at 4 mm: three pieces each.
        const std::vector<Record> column = satinColumn(20, 100, 4);
        const std::vector<Record> out = recalculate(column, 1.0F, 1.0F, 4.0F);
        const std::vector<Point> points = pointsOf(out);
        const std::vector<Point> in = pointsOf(column);
        EXPECT_GT(points.size(), in.size() * 5 / 2);
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double length = std::hypot(
                static_cast<double>(points[i].x - points[i - 1].x), static_cast<double>(points[i].y - points[i - 1].y));
            EXPECT_LT(length, 45.0) << i;
        }
        // Each 10.1 mm stitch: n = int(10.1 / 4 + 0.3) + 1 = 3 pieces from side to side.
        std::vector<std::size_t> sides;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i].x <= 1 || points[i].x >= 100)
                sides.push_back(i);
        ASSERT_GT(sides.size(), 10U);
        for (std::size_t i = 1; i + 1 < sides.size(); ++i)
            EXPECT_EQ(sides[i] - sides[i - 1], 3U) << i;
        // Scaled by 1.01: the column ends 1 % further up.
        EXPECT_NEAR(static_cast<double>(points.back().y), static_cast<double>(in.back().y) * 1.01, 2.0);
    }

    TEST(RecalculateScaledStitches, AScaledFillIsLaidAnewOverItsScaledShape)
    {
        const std::vector<Record> fill = fillRows(12, 5, 30, 4);
        const std::vector<Point> out = pointsOf(recalculate(fill, 1.5F, 1.5F));
        long minX = 0;
        long maxX = 0;
        long maxY = 0;
        for (const Point& p : out) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_NEAR(static_cast<double>(maxX - minX), 150.0 * 1.5, 10.0);
        EXPECT_NEAR(static_cast<double>(maxY), 44.0 * 1.5, 6.0);
        EXPECT_GT(out.size(), 60U);
    }

    // Rows along x, counted by the turns of the moves' x direction, and the
    // moves of about the given length.
    struct FillShape {
        int rows = 1;
        std::size_t moves = 0;
        std::size_t ofLength = 0;
    };
    FillShape shapeOf(const std::vector<Record>& records, int length)
    {
        FillShape shape;
        int sign = 0;
        for (const Record& r : records) {
            if (std::abs(r.dx) < 5)
                continue;
            ++shape.moves;
            if (std::abs(std::abs(r.dx) - length) <= 2)
                ++shape.ofLength;
            const int now = r.dx > 0 ? 1 : -1;
            if (sign != 0 && now != sign)
                ++shape.rows;
            sign = now;
        }
        return shape;
    }

    TEST(RecalculateScaledStitches, AScaledFillKeepsItsRowSpacingAndStitchLength)
    {
        // Rows of 5 stitches, and rows of 2 whose fill length is their longest stitch.
        for (int perRow : { 5, 2 }) {
            SCOPED_TRACE(perRow);
            const FillShape shape = shapeOf(recalculate(fillRows(12, perRow, 30, 4), 2.0F, 2.0F), 30);
            EXPECT_GE(shape.rows, 20);
            EXPECT_LE(shape.rows, 28);
            EXPECT_GT(shape.ofLength, shape.moves / 2);
        }
    }

    // The rows of a fill: runs of moves across (at least 0.5 mm in x) one
    // way, split where the x direction turns or a step along a side lies
    // between; each row as the points it passes.
    std::vector<std::vector<Point>> rowsOf(const std::vector<Record>& records)
    {
        std::vector<std::vector<Point>> rows;
        Point at { 0, 0 };
        int sign = 0;
        for (const Record& r : records) {
            const Point next { at.x + r.dx, at.y + r.dy };
            const int now = std::abs(r.dx) < 5 ? 0 : (r.dx > 0 ? 1 : -1);
            if (now != 0) {
                if (now != sign)
                    rows.push_back({ at });
                rows.back().push_back(next);
            }
            sign = now;
            at = next;
        }
        return rows;
    }

    TEST(RecalculateScaledStitches, AScaledFillLaysStraightRowsAtItsSpacingWithStepsAlongItsSides)
    {
        // 12 rows 0.4 mm apart, twice the size: straight rows 0.4 mm apart,
        // not a zigzag whose rows meet at one side. The two rows at each end,
        // where one side has not begun yet, run to that side's first point.
        const std::vector<std::vector<Point>> rows = rowsOf(recalculate(fillRows(12, 5, 30, 4), 2.0F, 2.0F));
        ASSERT_GE(rows.size(), 20U);
        std::vector<double> heights;
        for (std::size_t r = 2; r + 2 < rows.size(); ++r) {
            long low = rows[r].front().y;
            long high = low;
            for (const Point& p : rows[r]) {
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
            EXPECT_LE(high - low, 1) << "row " << r;
            heights.push_back(static_cast<double>(low + high) / 2.0);
        }
        for (std::size_t r = 1; r < heights.size(); ++r)
            EXPECT_NEAR(heights[r] - heights[r - 1], 4.0, 1.0) << "row " << r;
    }

    TEST(RecalculateScaledStitches, AFillWhoseRowsBeginWithAShortPieceStaysOneFill)
    {
        // Staggered penetrations: every other row (five of them) begins with
        // a 1 mm piece, which turns back 22 degrees short of a full reversal.
        // The fill is laid anew as one: twice the size, about twice the rows,
        // 4 mm stitches.
        std::vector<Record> fill;
        for (int r = 0; r < 11; ++r) {
            const std::vector<int> pieces
                = r % 2 == 0 ? std::vector<int> { 40, 40, 40, 40 } : std::vector<int> { 10, 40, 40, 40, 30 };
            for (std::size_t i = 0; i < pieces.size(); ++i)
                fill.push_back({ (r % 2 == 0 ? 1 : -1) * pieces[i], i == 0 && r > 0 ? 4 : 0, 0 });
        }
        fill.push_back({ 0, 0, 3 });
        const FillShape shape = shapeOf(recalculate(fill, 2.0F, 2.0F), 40);
        EXPECT_GE(shape.rows, 18);
        EXPECT_LE(shape.rows, 26);
        EXPECT_GT(shape.ofLength, shape.moves / 2);
    }

    TEST(RecalculateScaledStitches, APassDependsOnlyOnItsOwnInput)
    {
        // The fill test of the pass before must not carry over into the next.
        const std::vector<Record> fill = fillRows(12, 5, 30, 4);
        recalculate(fill, 1.5F, 1.5F);
        const std::vector<Record> afterFill = recalculate(fill, 2.0F, 2.0F);
        recalculate(runningLine(10, 30), 2.0F, 2.0F);
        recalculate(satinColumn(40, 40, 4), 2.0F, 2.0F);
        EXPECT_EQ(recalculate(fill, 2.0F, 2.0F), afterFill);
    }

    TEST(RecalculateScaledStitches, AnyRecordsAtAnyScaleEndWithTheEndRecord)
    {
        // Moves of every size and kind, lines, zigzags and rows, at scales in
        // and out of range, with and without splitting and density.
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245U + 12345U;
            return (seed >> 8) & 0xFFFF;
        };
        const std::int32_t kinds[] = { 0, 0, 0, 0, 0, 2, 3, 88, 89, 7, 96, 97 };
        const float scales[] = { 1.0F, 1.5F, 0.5F, 3.0F, 2.2F, 0.9F, 0.011F, 0.0F, -1.0F, 40.0F };
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(round);
            std::vector<Record> input;
            const int n = static_cast<int>(next() % 4000);
            const int form = round % 4;
            for (int i = 0; i < n; ++i) {
                int dx = static_cast<int>(next() % 256) - 128;
                int dy = static_cast<int>(next() % 256) - 128;
                if (form == 1) {
                    dx = (i % 2 == 0 ? 1 : -1) * static_cast<int>(20 + next() % 60);
                    dy = static_cast<int>(next() % 6);
                } else if (form == 2) {
                    dx = 25 + static_cast<int>(next() % 3);
                    dy = static_cast<int>(next() % 5) - 2;
                } else if (form == 3) {
                    dx = i % 16 < 8 ? 30 : -30;
                    dy = i % 8 == 0 ? 4 : 0;
                }
                input.push_back({ dx, dy, kinds[next() % 12] });
            }
            const float sx = scales[next() % 10];
            const float sy = scales[next() % 10];
            const float split = next() % 3 == 0 ? 2.0F + static_cast<float>(next() % 5) : 0.0F;
            const float density = next() % 3 == 0 ? 0.05F + static_cast<float>(next() % 10) / 2.0F : 1.0F;
            const std::vector<Record> out = recalculate(input, sx, sy, split, density);
            ASSERT_FALSE(out.empty());
            EXPECT_EQ(out.back(), (Record { 0, 0, 3 }));
        }
    }

} // namespace
} // namespace ESP

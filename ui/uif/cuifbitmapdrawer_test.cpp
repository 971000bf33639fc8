/*
 * Runs the drawer and compose over small heap bitmaps and compares the pixels with values worked
 * out by hand. Pixels are prepared and read through row32 and row, not through the drawer's own
 * getPixel and setPixel. Where a constructor is expected to report, a CAssertProbe is made before
 * the drawer so that it counts the report.
 */
#include "ui/uif/cuifbitmapdrawer.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/testing/cassertprobe.h"
#include "peg/PegBitmap.h"

namespace UIF {
namespace {

    // A 32-bit bitmap filled with one colour, freed with the test.
    struct CBitmap32 {
        CBitmap32(int w, int h, std::uint32_t colour)
            : bitmap(PegBitmap::create(32, w, h, PegBitmap::Storage::heap))
        {
            for (int y = 0; y < h; ++y)
                std::fill(bitmap->row32(y), bitmap->row32(y) + w, colour);
        }
        ~CBitmap32() { PegBitmap::destroy(bitmap); }
        std::uint32_t at(int x, int y) const { return bitmap->row32(y)[x]; }
        PegBitmap* bitmap;
    };

    TEST(UIFBitmapDrawer, SmoothChangesOnlyInnerPixels)
    {
        CBitmap32 three(3, 3, 0x000000);
        three.bitmap->row32(1)[1] = 0x808080;
        // Red stands above the centre and nowhere else, which tells a neighbour's weight of one
        // from the centre's weight of four.
        three.bitmap->row32(0)[1] = 0xFF0000;
        CUIFBitmapDrawer(three.bitmap).smooth();
        // (0xFF + 4 x 0x80) / 8 red, 4 x 0x80 / 8 green and blue.
        EXPECT_EQ(three.at(1, 1), 0x5F4040u);
        EXPECT_EQ(three.at(1, 0), 0xFF0000u);
        EXPECT_EQ(three.at(0, 1), 0u);

        // A 2 x 2 area has no inner pixel, so the pass must leave it as it was.
        CBitmap32 two(2, 2, 0x123456);
        two.bitmap->row32(0)[0] = 0xFFFFFF;
        CUIFBitmapDrawer(two.bitmap).smooth();
        EXPECT_EQ(two.at(0, 0), 0xFFFFFFu);
        EXPECT_EQ(two.at(1, 1), 0x123456u);
    }

    TEST(UIFBitmapDrawer, LinesStepTheLongerAxisAndSkipWhatIsOutside)
    {
        CBitmap32 area(5, 3, 0);
        CUIFBitmapDrawer drawer(area.bitmap);
        drawer.drawLine(0, 0, 3, 1, 1);
        // Collected row by row, so the expected lists are ordered by y and then x, whatever the
        // direction of drawing.
        std::vector<std::pair<int, int>> set;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                if (area.at(x, y) == 1)
                    set.emplace_back(x, y);
        EXPECT_EQ(set, (std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 } }));

        CBitmap32 small(3, 3, 0);
        // Both ends lie outside: x runs from -2 to 6 on row 1, and columns 0 to 2 are the ones
        // that exist.
        CUIFBitmapDrawer(small.bitmap).drawLine(-2, 1, 6, 1, 7);
        EXPECT_EQ(small.at(0, 1), 7u);
        EXPECT_EQ(small.at(2, 1), 7u);
        EXPECT_EQ(small.at(1, 0), 0u);

        // Drawn backwards, along either axis, a line runs towards its end.
        struct {
            int x1, y1, x2, y2;
            std::vector<std::pair<int, int>> pixels;
        } const backwards[] = {
            { 3, 1, 0, 0, { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 } } },
            { 1, 3, 0, 0, { { 0, 0 }, { 0, 1 }, { 1, 2 }, { 1, 3 } } },
        };
        // From (3, 1) to (0, 0) the slope is -21845 and the start 65536 + 32768 = 98304, so y runs
        // 1, 1, 0, 0: the same pixels as the line drawn forwards. The second case does the same
        // along y.
        for (const auto& line : backwards) {
            CBitmap32 square(4, 4, 0);
            CUIFBitmapDrawer(square.bitmap).drawLine(line.x1, line.y1, line.x2, line.y2, 1);
            std::vector<std::pair<int, int>> drawn;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    if (square.at(x, y) == 1)
                        drawn.emplace_back(x, y);
            EXPECT_EQ(drawn, line.pixels) << "from (" << line.x1 << ", " << line.y1 << ")";
        }
    }

    TEST(UIFBitmapDrawer, OutlineLightsRightAndBelowShadesAboveAndLeft)
    {
        constexpr std::uint32_t c1 = 5, c2 = 6, c3 = 7, a = 0xA, b = 0xB;
        CBitmap32 area(4, 4, 0);
        // The one pixel that paints: below it (1, 3) turns a, above it (1, 1) and to its left (0,
        // 2) turn b, and on its right the c3 pixel is kept.
        area.bitmap->row32(2)[1] = c1;
        area.bitmap->row32(2)[2] = c3; // kept: one of the four colours
        area.bitmap->row32(1)[3] = c2; // in the last two columns: not taken
        CUIFBitmapDrawer(area.bitmap).outline(c1, c2, c3, 8, a, b);
        EXPECT_EQ(area.at(1, 3), a);
        EXPECT_EQ(area.at(1, 1), b);
        EXPECT_EQ(area.at(0, 2), b);
        EXPECT_EQ(area.at(2, 2), c3);
        // Above the c3 pixel and left of the c2 pixel, neither of which paints its neighbours.
        EXPECT_EQ(area.at(2, 1), 0u);
        EXPECT_EQ(area.at(3, 0), 0u);
        EXPECT_EQ(area.at(3, 2), 0u);
    }

    TEST(UIFBitmapDrawer, EmbossBlendsByTheColoursTopByte)
    {
        CBitmap32 area(5, 5, 0xFFFFFF);
        area.bitmap->row32(2)[2] = 0x000001; // the key
        // The first colour is black with top byte 0x80, so white above and to the left becomes
        // 0x808080; the second has top byte 0 and replaces what is right and below.
        CUIFBitmapDrawer(area.bitmap).emboss(0x000001, 0x80000000, 0x00112233);
        EXPECT_EQ(area.at(1, 1), 0x808080u);
        EXPECT_EQ(area.at(2, 1), 0x808080u);
        EXPECT_EQ(area.at(3, 2), 0x112233u);
        EXPECT_EQ(area.at(2, 2), 0x000001u);
        // Two steps from the key pixel diagonally, so out of its reach.
        EXPECT_EQ(area.at(0, 0), 0xFFFFFFu);
    }

    TEST(UIFBitmapDrawer, MissingPixelsGiveAnEmptyArea)
    {
        OSSWin32::CAssertProbe probe;
        CUIFBitmapDrawer drawer(static_cast<PegBitmap*>(nullptr));
        EXPECT_EQ(drawer.getWidth(), 0);
        EXPECT_EQ(drawer.getHeight(), 0);
        drawer.smooth();
        drawer.drawLine(0, 0, 3, 3, 1);
        drawer.emboss(1, 2, 3);
        // The constructor's one report; the three calls on the empty area add none.
        EXPECT_EQ(probe.count(), 1);
    }

    TEST(UIFBitmapDrawer, LargeAreaIsReportedAndDrawnWhole)
    {
        OSSWin32::CAssertProbe probe;
        CBitmap32 wide(1200, 3, 0);
        CUIFBitmapDrawer drawer(wide.bitmap);
        EXPECT_EQ(probe.count(), 1);
        // The end point lies past kMaxSide, so a line cut at the limit would miss it.
        drawer.drawLine(0, 1, 1199, 1, 5);
        EXPECT_EQ(wide.at(1199, 1), 5u);
        // Needs scratch rows of 1200 entries; rows of kMaxSide would be overrun here.
        drawer.smooth();
    }

    TEST(UIFBitmapDrawer, ComposeCopiesPaletteBytesButTheTransparentIndex)
    {
        PegBitmap* to = PegBitmap::create(8, 4, 4, PegBitmap::Storage::heap);
        PegBitmap* from = PegBitmap::create(8, 2, 2, PegBitmap::Storage::heap);
        for (int y = 0; y < 4; ++y)
            std::fill(to->row(y), to->row(y) + 4, 9);
        from->row(0)[0] = 1;
        from->row(0)[1] = 3; // transparent
        from->row(1)[0] = 2;
        from->row(1)[1] = 4;
        from->flags |= PegBitmap::flagTransparent;
        from->transparentColor = 3;
        // Source (0, 0) lands on (1, 1). The transparent 3 falls on (2, 1), which keeps its 9.
        compose(to, 1, 1, from);
        EXPECT_EQ(to->row(1)[1], 1);
        EXPECT_EQ(to->row(1)[2], 9);
        EXPECT_EQ(to->row(2)[2], 4);
        // Cut at the left and top edges.
        compose(to, -1, -1, from);
        // Shifted by (-1, -1), source pixel (1, 1) with value 4 is the one that lands, on (0, 0).
        EXPECT_EQ(to->row(0)[0], 4);
        EXPECT_EQ(to->row(0)[1], 9);
        PegBitmap::destroy(from);
        PegBitmap::destroy(to);
    }

} // namespace
} // namespace UIF

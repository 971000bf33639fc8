/*
 * Checks the view mapping and the clipping helpers with small boxes whose results can be worked
 * out by hand. Two local wrappers turn the in-place conversions into returned pairs, so that a
 * whole point is compared at once. The mapping tests go from the plain fit through degenerate
 * boxes to the rotated and tilted fits and then to saturation. The last test feeds lines and
 * polygons to the clipping with coordinates far outside the rectangle.
 */
#include "ui/uiceby/cdesignviewmapping.h"

#include "ui/uiceby/uicebyclip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace UICEby {
namespace {

    // The coordinates are taken by value because the mapping overwrites them.
    std::pair<std::int32_t, std::int32_t> toScreen(const CDesignViewMapping& m, std::int32_t x, std::int32_t y)
    {
        m.designToScreen(x, y);
        return { x, y };
    }

    std::pair<std::int32_t, std::int32_t> toDesign(const CDesignViewMapping& m, std::int32_t x, std::int32_t y)
    {
        m.screenToDesign(x, y);
        return { x, y };
    }

    TEST(DesignViewMapping, AFitKeepsTheAspectOfTheLargerRatio)
    {
        CDesignViewMapping m;
        m.fitBox(0, 1500, 1000, 0, 0, 0, 199, 299, true);
        EXPECT_EQ(m.screenExtentX, 200);
        EXPECT_EQ(m.screenExtentY, 200);
        EXPECT_EQ(m.designExtentX, 1001);
        EXPECT_EQ(m.designExtentY, 1001);
        // Centres are halved in integers, so 0 to 199 gives 99, not 99.5.
        EXPECT_EQ(std::make_pair(m.screenCentreX, m.screenCentreY), std::make_pair(99, 149));
        EXPECT_EQ(std::make_pair(m.designCentreX, m.designCentreY), std::make_pair(500, 750));
        EXPECT_EQ(toScreen(m, 0, 1500), std::make_pair(0, 0));
        // The offsets 99.9 and 149.85 are cut to 99 and 149, so the far corner lands one pixel
        // short of (199, 299).
        EXPECT_EQ(toScreen(m, 1000, 0), std::make_pair(198, 298));
        EXPECT_EQ(toDesign(m, 99, 149), std::make_pair(500, 750));

        // Without the aspect each axis keeps its own extents, so height is no longer scaled like
        // width.
        CDesignViewMapping free;
        free.fitBox(0, 1500, 1000, 0, 0, 0, 199, 299, false);
        EXPECT_EQ(free.screenExtentY, 300);
        EXPECT_EQ(free.designExtentY, 1501);
    }

    TEST(DesignViewMapping, AOnePointBoxAndResetDivideByNothing)
    {
        CDesignViewMapping m;
        m.fitBox(7, 7, 7, 7, 10, 10, 10, 10, true);
        EXPECT_EQ(m.designExtentX, 1);
        EXPECT_EQ(m.screenExtentX, 1);
        // One unit is one pixel about the centres 7 and 10: x goes to 8 - 7 + 10, y to 7 - 8 + 10.
        EXPECT_EQ(toScreen(m, 8, 8), std::make_pair(11, 9));
        // The width comes to 5 - 10 + 1 = -4 pixels before it is raised to 1.
        m.fitBox(0, 0, 0, 0, 10, 10, 5, 5, true);
        EXPECT_EQ(m.screenExtentX, 1) << "an inverted screen rectangle counts as one pixel";
        m.reset();
        EXPECT_EQ(m.screenExtentX, 1);
        EXPECT_EQ(m.designExtentY, 1);
        EXPECT_EQ(m.screenCentreX, 0);
        EXPECT_EQ(m.designCentreY, 0);
        EXPECT_EQ(m.toScreen, nullptr);
        // Even the reset mapping flips y, as the plain formula subtracts it from the centre.
        EXPECT_EQ(toScreen(m, 5, 5), std::make_pair(5, -5));
        EXPECT_TRUE(m.equals(CDesignViewMapping()));
        CDesignViewMapping other;
        other.screenCentreY = 1;
        EXPECT_FALSE(m.equals(other));
    }

    TEST(DesignViewMapping, TheRotatedFitTurnsTheHoopFirst)
    {
        CDesignViewMapping m;
        m.fitBoxRotated(0, 500, 1000, 0, 0, 0, 199, 399, true);
        // With the functions removed, the copy applies just the scale, so a point turned by hand
        // must land where the rotated mapping puts it.
        CDesignViewMapping plain = m;
        plain.toScreen = nullptr;
        plain.toDesign = nullptr;
        for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 1000, 500 }, std::pair { 300, 100 } }) {
            EXPECT_EQ(toScreen(m, x, y), toScreen(plain, 500 - y, x));
            const auto back = toDesign(m, toScreen(m, x, y).first, toScreen(m, x, y).second);
            // A pixel covers 1001 / 400, about 2.5 units, and both directions truncate, so up to 3
            // units can be lost.
            EXPECT_NEAR(back.first, x, 3);
            EXPECT_NEAR(back.second, y, 3);
        }
        // Half of the hoop's height 500 and half of its width 1000, in that order because the axes
        // are turned.
        EXPECT_EQ(m.designCentreX, 250);
        EXPECT_EQ(m.designCentreY, 500);
        // The design's x axis points up.
        EXPECT_LT(toScreen(m, 1000, 0).second, toScreen(m, 0, 0).second);
    }

    TEST(DesignViewMapping, TheTiltedFitKeepsItsRowsAndWidensTheBottom)
    {
        CDesignViewMapping m;
        m.fitBoxTilted(0, 1000, 1000, 0, 0, 0, 201, 201);
        EXPECT_EQ(m.toDesign, nullptr);
        CDesignViewMapping plain;
        // The rectangle 0 to 201 less one pixel on each side, so both mappings share their extents
        // and centres.
        plain.fitBox(0, 1000, 1000, 0, 1, 1, 200, 200, true);
        // The bending of the rows leaves the two edges alone, so there the plain fit gives the
        // same row.
        EXPECT_EQ(toScreen(m, 500, 0).second, toScreen(plain, 500, 0).second);
        EXPECT_EQ(toScreen(m, 500, 1000).second, toScreen(plain, 500, 1000).second);
        const std::int32_t bottom = toScreen(m, 1000, 0).first - toScreen(m, 0, 0).first;
        const std::int32_t top = toScreen(m, 1000, 1000).first - toScreen(m, 0, 1000).first;
        // The widths are 298 and 198 pixels, a ratio of 1.505; the tolerance covers the
        // truncation.
        EXPECT_NEAR(static_cast<double>(bottom) / top, 1.5, 0.02);
    }

    TEST(DesignViewMapping, AFarZoomSaturatesInsteadOfOverflowing)
    {
        CDesignViewMapping m;
        m.screenExtentX = m.screenExtentY = 2000000;
        m.designExtentX = m.designExtentY = 1;
        // 30000 * 2000000 is 6e10, beyond 32 bits; y reaches the opposite limit because its sign
        // is flipped.
        EXPECT_EQ(toScreen(m, 30000, 30000),
            std::make_pair(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()));
        EXPECT_EQ(toScreen(m, std::numeric_limits<std::int32_t>::min(), 0).first,
            std::numeric_limits<std::int32_t>::min());
        // Exchanging the extents drives the inverse direction past the limit in the same way.
        m.screenExtentX = 1;
        m.designExtentX = 2000000;
        EXPECT_EQ(toDesign(m, 30000, 0).first, std::numeric_limits<std::int32_t>::max());
        m.designExtentX = 0;
        EXPECT_EQ(toScreen(m, 3, 0).first, 3) << "a design extent of 0 counts as 1";
    }

    TEST(DesignViewClip, LinesAndPolygonsKeepTheirVisiblePart)
    {
        // The expected points below end at 99, so the right and bottom bounds belong to the
        // visible area.
        const PegRect clip(0, 0, 99, 99);
        const struct {
            CClipPoint a, b;
            bool visible;
            CClipPoint ca, cb;
        } lines[] = {
            { { 10, 10 }, { 20, 30 }, true, { 10, 10 }, { 20, 30 } },
            { { -1000000000, 50 }, { 1000000000, 50 }, true, { 0, 50 }, { 99, 50 } },
            { { -100, -100 }, { 200, 200 }, true, { 0, 0 }, { 99, 99 } },
            { { 200, 0 }, { 300, 99 }, false, {}, {} },
            { { 50, -5000000000LL }, { 50, -10 }, false, {}, {} },
        };
        for (const auto& line : lines) {
            // Copies, because clipLine moves the end points in place and the table is constant.
            CClipPoint a = line.a;
            CClipPoint b = line.b;
            ASSERT_EQ(clipLine(clip, a, b), line.visible) << line.a.x << "," << line.a.y;
            // The end points of a hidden line are not checked, so the table leaves them empty.
            if (!line.visible)
                continue;
            EXPECT_EQ(a.x, line.ca.x);
            EXPECT_EQ(a.y, line.ca.y);
            EXPECT_EQ(b.x, line.cb.x);
            EXPECT_EQ(b.y, line.cb.y);
        }
        const std::vector<CClipPoint> square = { { -1000000, -1000000 }, { 1000000, -1000000 }, { 1000000, 1000000 },
            { -1000000, 1000000 } };
        const std::vector<CClipPoint> cut = clipPolygon(clip, square);
        ASSERT_EQ(cut.size(), 4u);
        // Checks the corners without fixing which one comes first.
        for (const CClipPoint& p : cut) {
            EXPECT_TRUE(p.x == 0 || p.x == 99);
            EXPECT_TRUE(p.y == 0 || p.y == 99);
        }
        // A polygon wholly outside yields no points, and one wholly inside keeps its three.
        EXPECT_TRUE(clipPolygon(clip, { { 200, 200 }, { 300, 200 }, { 300, 300 } }).empty());
        EXPECT_EQ(clipPolygon(clip, { { 10, 10 }, { 20, 10 }, { 20, 20 } }).size(), 3u);
    }

} // namespace
} // namespace UICEby

/*
 * Checks growing, uniting, ordering and moving of extents, plus adding two points. The numbers are
 * small and exactly representable as floats, so exact comparison is sound.
 */
#include "usp/usp/cextent.h"

#include <gtest/gtest.h>

namespace USP {
namespace {

    // Takes the sides in the constructor's order: top, left, right, bottom.
    void expectSides(const CExtent& extent, float top, float left, float right, float bottom)
    {
        EXPECT_EQ(extent.getTop(), top);
        EXPECT_EQ(extent.getLeft(), left);
        EXPECT_EQ(extent.getRight(), right);
        EXPECT_EQ(extent.getBottom(), bottom);
    }

    TEST(Extent, GrowsOverPointsFromTheFirstOne)
    {
        CExtent extent(9, 9, 9, 9);
        extent.clear();
        EXPECT_EQ(extent.width(), 0.0);
        EXPECT_EQ(extent.height(), 0.0);
        // The reset matters here: without it the cleared zeros would stay as left and top.
        extent.include(CExtentPoint(2, -3), true);
        expectSides(extent, -3, 2, 2, -3);
        extent.include(CExtentPoint(5, 1), false);
        extent.include(CExtentPoint(-1, -4), false);
        expectSides(extent, 1, -1, 5, -4);
        EXPECT_EQ(extent.width(), 6.0);
        EXPECT_EQ(extent.height(), 5.0);

        // Corners inside change nothing.
        extent.unite(CExtent(0, 0, 1, -1));
        expectSides(extent, 1, -1, 5, -4);
        // Only top 3 and left -2 lie outside; right 0 and bottom 0 change nothing.
        extent.unite(CExtent(3, -2, 0, 0));
        expectSides(extent, 3, -2, 5, -4);
    }

    TEST(Extent, NormalisesBeforeItMoves)
    {
        CExtent extent(-1, 4, 1, 2); // left > right, bottom > top
        // Sorting gives top 2, left 1, right 4, bottom -1; adding 10 and 100 gives the sides
        // below.
        extent.translate(CExtentPoint(10, 100));
        expectSides(extent, 102, 11, 14, 99);

        CExtent copy;
        copy.assignNormalised(CExtent(-1, 4, 1, 2));
        expectSides(copy, 2, 1, 4, -1);

        CExtentPoint point(1, 2);
        point.add(CExtentPoint(0.5F, -3));
        EXPECT_EQ(point.getX(), 1.5F);
        EXPECT_EQ(point.getY(), -1.0F);
    }

} // namespace
} // namespace USP

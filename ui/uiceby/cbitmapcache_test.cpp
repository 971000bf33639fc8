/*
 * Checks the cache's lending rules in one sequence on a 32-bit screen: reuse of the free bitmap, a
 * separate bitmap while the first is lent, and replacement on a new size. The steps build on each
 * other, because each release decides what the next request gets.
 */
#include "ui/uiceby/cbitmapcache.h"

#include "peg/L32Screen.h"
#include "peg/PegBitmap.h"
#include "ui/testing/cuifkitfixture.h"

#include <gtest/gtest.h>

namespace UICEby {
namespace {

    using BitmapCacheTest = UIF::test::CUIFKitFixtureOn<L32Screen>;

    TEST_F(BitmapCacheTest, TheCachedBitmapComesBackClearedWhileItIsFree)
    {
        UIF::test::CTestWidget* widget = addWidget(10, 10, 20, 8, nullptr);
        widget->setOuterRect(PegRect(10, 10, 29, 17));
        CBitmapCache cache;
        PegBitmap* first = cache.acquireBitmap(*widget);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->width, 20);
        EXPECT_EQ(first->height, 8);
        // Marks one pixel, so that a bitmap handed back uncleared would show up in the check after
        // the reuse.
        first->row32(3)[5] = 0x123456;

        // In use: a second request gets a bitmap of its own, deleted on release.
        PegBitmap* second = cache.acquireBitmap(*widget);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);
        cache.releaseBitmap(second);
        EXPECT_EQ(cache.getCachedBitmap(), first);

        cache.releaseBitmap(first);
        EXPECT_TRUE(cache.isFree());
        PegBitmap* again = cache.acquireBitmap(*widget);
        EXPECT_EQ(again, first);
        EXPECT_EQ(again->row32(3)[5], CBitmapCache::kClearColour);
        // Row 7, column 19 is the last pixel of a 20 by 8 bitmap, so the fill has to reach the far
        // corner.
        EXPECT_EQ(again->row32(7)[19], CBitmapCache::kClearColour);
        cache.releaseBitmap(again);
        cache.releaseBitmap(nullptr);

        // Another size replaces the free cached bitmap.
        UIF::test::CTestWidget* wide = addWidget(0, 0, 30, 8, nullptr);
        wide->setOuterRect(PegRect(0, 0, 29, 7));
        PegBitmap* other = cache.acquireBitmap(*wide);
        EXPECT_EQ(cache.getCachedBitmap(), other);
        EXPECT_EQ(other->width, 30);
        cache.releaseBitmap(other);
    }

} // namespace
} // namespace UICEby

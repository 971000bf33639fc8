#include "embroidery/uepi/cboundingbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace UEPI {
namespace {

    TEST(CBoundingBoxTest, CentreRoundsTowardsMinusInfinityWithoutOverflow)
    {
        struct Case {
            std::int32_t a, b, centre;
        } const cases[] = {
            { 0, 3, 1 },
            { -3, 0, -2 },
            { -5, -2, -4 },
            { -1, 2, 0 },
            { std::numeric_limits<std::int32_t>::max() - 1, std::numeric_limits<std::int32_t>::max(),
                std::numeric_limits<std::int32_t>::max() - 1 },
            { std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min() + 1,
                std::numeric_limits<std::int32_t>::min() },
        };
        for (const Case& c : cases) {
            CBoundingBox box;
            box.set(c.a, c.b, c.b, c.a);
            EXPECT_EQ(box.getCenterX(), c.centre) << c.a << " " << c.b;
            EXPECT_EQ(box.getCenterY(), c.centre) << c.a << " " << c.b;
        }
    }

    TEST(CBoundingBoxTest, MergeIntoEmptyCoversOriginAndEmptyOtherChangesNothing)
    {
        CBoundingBox box;
        CBoundingBox other;
        other.set(10, 40, 20, 30);
        box.merge(other);
        EXPECT_EQ(box, (CBoundingBox { 0, 20, 0, 40 }));
        CBoundingBox kept = other;
        kept.merge(CBoundingBox {});
        EXPECT_EQ(kept, other);
        EXPECT_EQ(other.getWidth(), 11);
        EXPECT_EQ(other.getHeight(), 11);
    }

    TEST(CBoundingBoxTest, TouchingBoxesIntersect)
    {
        const CBoundingBox box { 0, 10, 0, 10 };
        EXPECT_TRUE(box.intersects(CBoundingBox { 10, 20, 10, 20 }));
        EXPECT_FALSE(box.intersects(CBoundingBox { 11, 20, 0, 10 }));
        EXPECT_FALSE(box.intersects(CBoundingBox { 0, 10, -5, -1 }));
        CBoundingBox moved = box;
        moved.offset(5, -5);
        EXPECT_EQ(moved, (CBoundingBox { 5, 15, -5, 5 }));
    }

} // namespace
} // namespace UEPI

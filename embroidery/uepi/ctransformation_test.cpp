/*
 * Pins the arithmetic of the affine map with worked numbers: the rotation angle, the fixed centre,
 * inversion, the order of multiplication, mirroring and the vector-to-vector turn. The tests build
 * their own maps, so their order does not matter. Integer points check exact, truncated results,
 * while float points are compared within a tolerance. The last test covers the conditions under
 * which recalculation settings ask for a recalculation.
 */
#include "embroidery/uepi/crecalculationsettings.h"
#include "embroidery/uepi/ctransformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace UEPI {
namespace {

    TEST(CTransformationTest, AngleUsesTheFactorAndMapsIntoFullCircle)
    {
        CTransformation t;
        // The 1e-9 tolerance holds only while rotate and getAngle convert with the same factor.
        // Mixing kDegreesPerRadian with an exact 180/pi would shift the result by about 1.5e-6
        // degrees.
        t.rotate(0, 0, 90.0);
        // The linear part maps (1, 0) to (0, 1): b = -1, so atan2 gives -90.
        EXPECT_NEAR(t.getAngle(), 270.0, 1e-9);
        CTransformation u;
        u.a = 1.0;
        u.b = 1.0;
        EXPECT_DOUBLE_EQ(u.getAngle(), std::atan2(1.0, 1.0) * 57.295780490442965);
    }

    TEST(CTransformationTest, RotationKeepsItsCentreAndInverseUndoesIt)
    {
        CTransformation t;
        t.rotate(100, 50, 30.0);
        std::int32_t x = 100;
        std::int32_t y = 50;
        // The integer apply truncates, so a centre computed as 99.999 would come out as 99; the
        // exact comparison guards the offsets against falling short.
        t.apply(x, y);
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 50);
        // Two different factors make a swap of the axes visible: the inverse has to carry 1/2 for
        // x and 1/4 for y.
        t.scale(2.0, 4.0);
        const CTransformation inv = t.inverse();
        float fx = 13.0F;
        float fy = -7.0F;
        t.apply(fx, fy);
        inv.apply(fx, fy);
        EXPECT_NEAR(fx, 13.0F, 1e-3);
        EXPECT_NEAR(fy, -7.0F, 1e-3);
        EXPECT_DOUBLE_EQ(inv.scaleX, 0.5);
        EXPECT_DOUBLE_EQ(inv.scaleY, 0.25);
    }

    TEST(CTransformationTest, SingularMatrixInvertsToItself)
    {
        CTransformation t;
        // With a = b = c = 0 and d = 1 the determinant a·d - b·c is 0, so inverse() has to hand
        // back the same map, offset 5 included.
        t.a = 0.0;
        t.tx = 5.0;
        const CTransformation inv = t.inverse();
        EXPECT_EQ(inv.a, 0.0);
        EXPECT_EQ(inv.tx, 5.0);
    }

    TEST(CTransformationTest, PostMultiplyAppliesOtherFirst)
    {
        CTransformation scale;
        scale.scale(2.0, 3.0);
        CTransformation shift;
        shift.translate(10, 20);
        CTransformation t = scale;
        // The shift comes first: (1, 1) becomes (11, 21), then the scaling by 2 and 3 gives (22,
        // 63).
        t.postMultiply(shift);
        std::int32_t x = 1;
        std::int32_t y = 1;
        t.apply(x, y);
        EXPECT_EQ(x, 22);
        EXPECT_EQ(y, 63);
        CTransformation p = scale;
        // Here the scaling comes first: (1, 1) becomes (2, 3), then the shift gives (12, 23).
        p.preMultiply(shift);
        x = 1;
        y = 1;
        p.apply(x, y);
        EXPECT_EQ(x, 12);
        EXPECT_EQ(y, 23);
    }

    TEST(CTransformationTest, MirrorKeepsScalesAndFromVectorsTurnsTheVector)
    {
        CTransformation m;
        // Mirroring about x = 10 sends x to 20 - x, so 3 becomes 17 and y stays. The sign goes
        // into the matrix only; scaleX remains 1.
        m.mirror(10, 0, true, false);
        std::int32_t x = 3;
        std::int32_t y = 4;
        m.apply(x, y);
        EXPECT_EQ(x, 17);
        EXPECT_EQ(y, 4);
        EXPECT_EQ(m.scaleX, 1.0);
        CTransformation v;
        // Both vectors have length 5 and stand at a right angle, so the map is a pure quarter turn
        // with scale 1.
        v.fromVectors(3.0F, 4.0F, -4.0F, 3.0F);
        float fx = 3.0F;
        float fy = 4.0F;
        v.apply(fx, fy);
        EXPECT_NEAR(fx, -4.0F, 1e-5);
        EXPECT_NEAR(fy, 3.0F, 1e-5);
        EXPECT_NEAR(v.scaleX, 1.0, 1e-12);
    }

    TEST(CRecalculationSettingsTest, RequiresRecalculationOnlyWhenNotApplied)
    {
        CRecalculationSettings s;
        EXPECT_FALSE(s.requiresRecalculation());
        // Clearing applied is not enough by itself; applied then stays false for the cases below,
        // which each add a second condition.
        s.applied = false;
        EXPECT_FALSE(s.requiresRecalculation());
        s.factor = std::numeric_limits<float>::quiet_NaN();
        EXPECT_TRUE(s.requiresRecalculation());
        // Replacing the NaN leaves it out as a cause of the next result, so that forced is tested.
        s.factor = 1.0F;
        s.forced = true;
        EXPECT_TRUE(s.requiresRecalculation());
    }

} // namespace
} // namespace UEPI

#include "frame/bti/numerichelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace BTI {
namespace {

    TEST(NumericHelpers, NormalizeAngle)
    {
        const std::pair<double, double> cases[] = {
            { -360, 0 },
            { -30, 330 },
            { -400, 320 },
            { -720, 0 },
            { 360, 0 },
            { 725, 5 },
            { 0, 0 },
            { 359.5, 359.5 },
            { -0.5, 359.5 },
        };
        for (const auto& [angle, expected] : cases) {
            double value = angle;
            normalizeAngle(value);
            EXPECT_DOUBLE_EQ(value, expected) << angle;
        }
        double far = 3600000010.0;
        normalizeAngle(far);
        EXPECT_NEAR(far, 10.0, 1e-3);
    }

    TEST(NumericHelpers, RoundToStepHalvesAwayFromZero)
    {
        struct Case {
            float value, step, expected;
        };
        const Case cases[] = {
            { 1.24f, 0.5f, 1.0f },
            { 1.25f, 0.5f, 1.5f },
            { -1.25f, 0.5f, -1.5f },
            { 2.5f, 0.0f, 3.0f },
            { -2.5f, 0.0f, -3.0f },
            { 2.4f, -1.0f, 2.0f },
            { 0.0f, 0.5f, 0.0f },
        };
        for (const Case& c : cases) {
            float value = c.value;
            roundToStep(value, c.step);
            EXPECT_FLOAT_EQ(value, c.expected) << c.value << " step " << c.step;
        }

        double value = 7.4;
        EXPECT_EQ(roundToStepCount(value, 2.0), 4);
        EXPECT_DOUBLE_EQ(value, 8.0);
        value = -2.5;
        EXPECT_EQ(roundToStepCount(value, 0.0), -3);
        EXPECT_DOUBLE_EQ(value, -3.0);
    }

    TEST(NumericHelpers, ComparisonsRotationAndInterpolation)
    {
        EXPECT_FALSE(isNearlyEqualDouble(1.0, 1.1, 0.1));
        EXPECT_TRUE(isNearlyEqualDouble(1.0, 1.05, 0.1));
        EXPECT_TRUE(isNearlyEqualFloat(1.0f, 1.05f, 0.1f));
        EXPECT_FALSE(isNearlyEqualFloat(1.0f, 1.5f, 0.5f)); // equal to the tolerance

        double x = 1.0;
        double y = 0.0;
        rotatePoint(x, y, 90.0);
        EXPECT_NEAR(x, 0.0, 1e-12);
        EXPECT_NEAR(y, 1.0, 1e-12);

        EXPECT_DOUBLE_EQ(interpolate(0.0, 10.0, 10.0, 20.0, 5.0), 15.0);
        EXPECT_DOUBLE_EQ(interpolate(2.0, 4.0, 4.0, 0.0, 5.0), -2.0);
        EXPECT_DOUBLE_EQ(getPi(), std::acos(-1.0));
    }

    // A number from outside: what a 32-bit integer holds, and what it does not.
    TEST(NumericHelpers, ToInt32TakesOnlyWholePartsTheRangeHolds)
    {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        constexpr double kMax = std::numeric_limits<std::int32_t>::max();
        constexpr double kMin = std::numeric_limits<std::int32_t>::min();
        struct Case {
            double in;
            bool taken;
            std::int32_t whole;
            std::int32_t saturated;
        };
        const Case cases[] = {
            { 0.0, true, 0, 0 },
            { 12.7, true, 12, 12 },
            { -12.7, true, -12, -12 },
            { kMax, true, 2147483647, 2147483647 },
            { kMax + 0.5, true, 2147483647, 2147483647 },
            { kMax + 1.0, false, 0, 2147483647 },
            { kMin, true, -2147483647 - 1, -2147483647 - 1 },
            { kMin - 0.5, true, -2147483647 - 1, -2147483647 - 1 },
            { kMin - 1.0, false, 0, -2147483647 - 1 },
            { 9999999999.0, false, 0, 2147483647 },
            { 1e300, false, 0, 2147483647 },
            { -1e300, false, 0, -2147483647 - 1 },
            { kInf, false, 0, 2147483647 },
            { -kInf, false, 0, -2147483647 - 1 },
            { std::numeric_limits<double>::quiet_NaN(), false, 0, 0 },
        };
        for (const Case& c : cases) {
            std::int32_t value = 0;
            EXPECT_EQ(toInt32(c.in, value), c.taken) << c.in;
            EXPECT_EQ(value, c.whole) << c.in << ": left as it was when not taken";
            EXPECT_EQ(saturatedInt32(c.in), c.saturated) << c.in;
        }
    }

} // namespace
} // namespace BTI

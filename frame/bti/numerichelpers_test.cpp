#include "frame/bti/numerichelpers.h"

#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
} // namespace BTI

/*
 * Checks stepsThatOverflow with a table of ranges at and just beyond the 32-bit limits. A case
 * either expects an empty text or a fragment that the text must contain.
 */
#include "axes/ffyi/cstepperaxisrange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using FFYI::CStepperAxisRange;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The defaults of zero let a case set just the figures its sum needs. The checks run in a fixed
// order, so a case meant for a later one must pass those before it.
CStepperAxisRange range(std::int32_t min, std::int32_t max, std::int32_t origin = 0, std::int32_t calibration = 0,
    std::int32_t afterCalibration = 0)
{
    CStepperAxisRange figures;
    figures.mDeviceUnitRangeMin = min;
    figures.mDeviceUnitRangeMax = max;
    figures.mDeviceUnitMappingOrigin = origin;
    figures.mCalibrationSteps = calibration;
    figures.mStepPositionAfterCalibration = afterCalibration;
    return figures;
}

// Stored steps at the 32-bit ends would overflow the handlers' sums; the
// read step refuses them by this text.
TEST(StepperAxisRange, FiguresWhoseSumsLeave32BitsAreNamed)
{
    // A null fragment means that the figures are accepted.
    struct Case {
        CStepperAxisRange figures;
        const char* named;
    };
    // The accepted cases touch the limits: kMin + 1 to 0 spans exactly 2147483647, and kMax / 2
    // after the run gives 2 * (1073741823 - 2147483647) = -2147483648.
    const Case cases[] = {
        { range(-200, 200, 0, -450, -210), nullptr },
        { range(kMin + 1, 0, 0, 0, 0), nullptr },
        { range(0, kMax, 0, 0, kMax / 2), nullptr },
        { range(kMin, kMax), "the device range -2147483648..2147483647 spans more than 32 bits" },
        { range(-1, kMax), "spans more than 32 bits" },
        { range(kMin, 1), "spans more than 32 bits" },
        { range(0, 100, kMax - 50), "about the origin 2147483597 leaves 32 bits" },
        { range(-100, 0, kMin + 50), "leaves 32 bits" },
        { range(-200, 200, 0, kMin), "the reference run of -2147483648 steps leaves 32 bits" },
        { range(-200, 200, 0, 0, kMax), "is too far from the device range -200..200" },
        { range(0, kMax, 0, 0, 0), "is too far from" },
    };
    for (const Case& c : cases) {
        const std::string text = c.figures.stepsThatOverflow();
        const std::string name
            = std::to_string(c.figures.mDeviceUnitRangeMin) + ".." + std::to_string(c.figures.mDeviceUnitRangeMax);
        // The null test comes first because find must not be given a null pointer.
        if (c.named == nullptr)
            EXPECT_EQ(text, "") << name;
        else
            EXPECT_NE(text.find(c.named), std::string::npos) << name << ": " << text;
    }
}

} // namespace

/*
 * Hands a stepper axis's stored figures to a serializer and checks that the sums made of them stay
 * within 32 bits. The check works in 64 bits and returns a text for the first sum that fails, so a
 * caller can refuse the figures before using them in 32-bit arithmetic.
 */
#include "axes/ffyi/cstepperaxisrange.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <limits>

namespace FFYI {

namespace {

    bool fits(std::int64_t value)
    {
        return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    }

    // The attribute lives only for this call, while the field it points at belongs to the caller.
    template <class T> void add(SERI::ISerContext& sink, const char* name, T* field)
    {
        SERI::CSimpleAttribute<T> attribute(name, field);
        sink.addSimpleAttribute(attribute);
    }

} // namespace

void CStepperAxisRange::describeRange(SERI::ISerContext& sink)
{
    add(sink, "LogicalUnitRangeMin", &mLogicalUnitRangeMin);
    add(sink, "LogicalUnitRangeMax", &mLogicalUnitRangeMax);
    add(sink, "LogicalUnitMappingOrigin", &mLogicalUnitMappingOrigin);
    add(sink, "DeviceUnitRangeMin", &mDeviceUnitRangeMin);
    add(sink, "DeviceUnitRangeMax", &mDeviceUnitRangeMax);
    add(sink, "DeviceUnitMappingOrigin", &mDeviceUnitMappingOrigin);
    add(sink, "CalibrationSteps", &mCalibrationSteps);
    add(sink, "StepPositionAfterCalibration", &mStepPositionAfterCalibration);
}

std::string CStepperAxisRange::stepsThatOverflow() const
{
    const std::int64_t min = mDeviceUnitRangeMin;
    const std::int64_t max = mDeviceUnitRangeMax;
    const std::int64_t origin = mDeviceUnitMappingOrigin;
    const std::string range = "the device range " + std::to_string(min) + ".." + std::to_string(max);
    // For example 0 - (-2147483648) is 2147483648, one more than an int32 holds.
    if (!fits(max - min))
        return range + " spans more than 32 bits";
    // Both ends are tested because the origin may push either one out.
    if (!fits(origin + min) || !fits(origin + max))
        return range + " about the origin " + std::to_string(origin) + " leaves 32 bits";
    // The run's length is taken without its sign.
    if (!fits(-static_cast<std::int64_t>(mCalibrationSteps)))
        return "the reference run of " + std::to_string(mCalibrationSteps) + " steps leaves 32 bits";
    // Twice the overshoot past the range's end, as the balance handling computes it: 1073741823
    // against a maximum of 2147483647 gives exactly -2147483648 and still fits.
    if (!fits(2 * (static_cast<std::int64_t>(mStepPositionAfterCalibration) - max)))
        return "the step position after the reference run " + std::to_string(mStepPositionAfterCalibration)
            + " is too far from " + range;
    return {};
}

} // namespace FFYI

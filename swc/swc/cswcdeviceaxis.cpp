/*
 * Answers the axis' range, neutral and position queries from whatever getDeviceState() delivers at
 * that moment, with fixed fallbacks while it answers false. Nothing is cached between calls.
 * mLastValue is only read here: it stands in for a missing position and is the reference for new
 * moves.
 */
#include "swc/swc/cswcdeviceaxis.h"

#include <cmath>

namespace SWC {

CSwcDeviceAxis::CSwcDeviceAxis(const char* name, const FFYI::CStepMapping& absentRange)
    : CSwcLogicalAxis(name)
    , mAbsentRange(absentRange)
{
}

FFYI::CStepMapping CSwcDeviceAxis::range()
{
    FFYI::CStepMapping mapping;
    std::optional<std::int32_t> steps;
    return getDeviceState(mapping, steps) ? mapping : mAbsentRange;
}

// The range end nearest to zero when both ends lie on one side, else the
// mapping's origin; 0 without a device.
std::int32_t CSwcDeviceAxis::neutralSteps()
{
    FFYI::CStepMapping mapping;
    std::optional<std::int32_t> steps;
    if (!getDeviceState(mapping, steps))
        return 0;
    // An end at exactly 0 counts for neither side: 5 to 40 gives 5, -40 to -5 gives -5, but 0 to
    // 40 gives mStepOrg.
    if (mapping.mMinSteps > 0 && mapping.mMaxSteps > 0)
        return std::min(mapping.mMinSteps, mapping.mMaxSteps);
    if (mapping.mMinSteps < 0 && mapping.mMaxSteps < 0)
        return std::max(mapping.mMinSteps, mapping.mMaxSteps);
    return mapping.mStepOrg;
}

float CSwcDeviceAxis::neutralMm()
{
    FFYI::CStepMapping mapping;
    std::optional<std::int32_t> steps;
    if (!getDeviceState(mapping, steps))
        return 0.0F;
    if (mapping.mMinMm > 0.0F && mapping.mMaxMm > 0.0F)
        return std::min(mapping.mMinMm, mapping.mMaxMm);
    if (mapping.mMinMm < 0.0F && mapping.mMaxMm < 0.0F)
        return std::max(mapping.mMinMm, mapping.mMaxMm);
    return mapping.mMmOrg;
}

bool CSwcDeviceAxis::getActualValue(float& value)
{
    value = mLastValue;
    FFYI::CStepMapping mapping;
    std::optional<std::int32_t> steps;
    // Without a reported position the value stays mLastValue, so the difference tested below is 0.
    if (getDeviceState(mapping, steps) && steps.has_value())
        value = mapping.stepsToMm(*steps);
    return std::fabs(value - mLastValue) >= getTolerance();
}

void CSwcDeviceAxis::sendRangeIfChanged()
{
    if (!isRangeChanged())
        return;
    sendMaxTraversingRange();
    setRangeChanged(false);
}

void CSwcDeviceAxis::doSendMaxTraversingRange() { sendRangeIfChanged(); }

bool CSwcDeviceAxis::isEffectiveMove(float value)
{
    float actual = 0.0F;
    const bool differs = getActualValue(actual);
    if (!areMovesEnabled())
        return false;
    // Repeating the last command still counts when the device is off it: last 2.0, device at 1.5,
    // tolerance 0.1.
    return differs || std::fabs(value - mLastValue) >= getTolerance();
}

} // namespace SWC

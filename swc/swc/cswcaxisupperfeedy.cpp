/*
 * Drives the upper feed by messages: receivers of the move message show that a drive is there, its
 * last state message supplies mapping and steps, and moves go out limited to its range. mLastValue
 * holds the last value sent and is what the reported position is compared with.
 */
#include "swc/swc/cswcaxisupperfeedy.h"

#include "axes/ufyi/cmsgufyworkfeedstatechanged.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"

#include <cmath>
#include <cstdio>

namespace SWC {

CSwcAxisUpperFeedY::CSwcAxisUpperFeedY(const char* name)
    : CSwcDeviceAxis(name, { 0, 0, -5.0F, 5.0F, 0, 0.0F })
{
}

bool CSwcAxisUpperFeedY::isAvailable() { return UFYI::CMsgUFYSetWorkFeedMm::getReceiverCount() > 0; }

bool CSwcAxisUpperFeedY::getDeviceState(FFYI::CStepMapping& mapping, std::optional<std::int32_t>& steps)
{
    const auto state = UFYI::CMsgUFYWorkFeedStateChanged::getLastState();
    if (state.get() == nullptr)
        return false;
    mapping = state->getMapping();
    steps = state->getWorkFeedSteps();
    return true;
}

void CSwcAxisUpperFeedY::getMinMm(float& mm)
{
    CSwcDeviceAxis::getMinMm(mm);
    if (mm > 0.0F)
        mm = -mm;
}

// The result tells whether the drive's position differs from the last value sent by at least
// 0.0001, not whether the value is valid. Without a reported position it is the last value sent,
// and the result is false.
bool CSwcAxisUpperFeedY::getActualValue(float& value)
{
    value = mLastValue;
    if (const auto mm = UFYI::CMsgUFYWorkFeedStateChanged::getLastWorkFeedMm())
        value = static_cast<float>(*mm);
    return std::fabs(value - mLastValue) >= 0.0001F;
}

void CSwcAxisUpperFeedY::sendMaxTraversingRange()
{
    mRangeSender.send(getLowerBound(), getUpperBound(), getMaxStroke());
}

void CSwcAxisUpperFeedY::doMove(float aValue)
{
    if (!isAvailable())
        return;
    char text[64];
    std::snprintf(text, sizeof(text), "CSwcAxisUpperFeedY::doMove( %3.3f )", static_cast<double>(aValue));
    traceText(TCSI::eTraceInfo, text);
    if (!isEffectiveMove(aValue))
        return;
    // The range goes out ahead of the move that relies on it.
    sendRangeIfChanged();
    limitToDeviceRange(aValue, *this);
    mFeedSender.send(aValue);
    mLastValue = aValue;
}

} // namespace SWC

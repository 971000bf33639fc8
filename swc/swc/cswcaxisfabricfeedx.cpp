/*
 * Turns a requested sideways feed into a command for the feed drive. doMove settles the value
 * first, drops moves without effect, and sends the traversing range ahead of the feed it applies
 * to.
 */
#include "swc/swc/cswcaxisfabricfeedx.h"

#include "axes/ffxi/cmsgffxworkfeedstatechanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdio>

namespace SWC {

CSwcAxisFabricFeedX::CSwcAxisFabricFeedX(const char* name)
    : CSwcDeviceAxis(name, { -48, 48, -1.08F, 1.08F, 0, 0.0F })
{
}

bool CSwcAxisFabricFeedX::isAvailable() { return FFXI::CMsgFFXWorkFeedStateChanged::getSenderCount() > 0; }

bool CSwcAxisFabricFeedX::getDeviceState(FFYI::CStepMapping& mapping, std::optional<std::int32_t>& steps)
{
    const auto state = FFXI::CMsgFFXWorkFeedStateChanged::getLastState();
    // Before the first published state both outputs stay untouched, so the caller must go by the
    // false.
    if (state.get() == nullptr)
        return false;
    mapping = state->getMapping();
    steps = state->getWorkFeedSteps();
    return true;
}

void CSwcAxisFabricFeedX::sendMaxTraversingRange()
{
    mRangeSender.send(getLowerBound(), getUpperBound(), getMaxStroke());
}

void CSwcAxisFabricFeedX::doMove(float aValue)
{
    if (!isAvailable())
        return;
    bool feedDogUp = true;
    // If the parameter can't be read, the feed dog counts as up and the value is kept.
    if (PARI::getBoolParameterValue(PARI::ZEL_FEED_DOG_IS_UP, feedDogUp) && !feedDogUp)
        aValue = 0.0F;
    char text[64];
    std::snprintf(text, sizeof(text), "CSwcAxisFabricFeedX::doMove( %3.3f )", static_cast<double>(aValue));
    // Traced after the zeroing but before the filter, so dropped moves show up too.
    traceText(TCSI::eTraceInfo, text);
    if (!isEffectiveMove(aValue))
        return;
    sendRangeIfChanged();
    limitToDeviceRange(aValue, *this);
    mFeedSender.send(aValue);
    // Remembers the value as sent, after limiting.
    mLastValue = aValue;
}

} // namespace SWC

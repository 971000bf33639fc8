/*
 * Turns a requested forward or backward feed into a drive command, together with a behavior code.
 * A lowered feed dog overrides the request, and the resulting value is shared through CSWCHelper
 * before filtering and limiting.
 */
#include "swc/swc/cswcaxisfabricfeedy.h"

#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdio>

namespace SWC {

CSwcAxisFabricFeedY::CSwcAxisFabricFeedY(const char* name)
    : CSwcDeviceAxis(name, { -100, 100, -4.5F, 4.5F, 0, 0.0F })
{
}

bool CSwcAxisFabricFeedY::isAvailable() { return FFYI::CMsgFFYWorkFeedStateChanged::channel().getSenderCount() > 0; }

bool CSwcAxisFabricFeedY::getDeviceState(FFYI::CStepMapping& mapping, std::optional<std::int32_t>& steps)
{
    const auto state = FFYI::CMsgFFYWorkFeedStateChanged::getLastState();
    // With no state published yet, mapping and steps are left as the caller had them.
    if (state.get() == nullptr)
        return false;
    mapping = state->getMapping();
    steps = state->getWorkFeedSteps();
    return true;
}

void CSwcAxisFabricFeedY::sendMaxTraversingRange()
{
    mRangeSender.send(getLowerBound(), getUpperBound(), getMaxStroke());
}

void CSwcAxisFabricFeedY::doMove(float aValue)
{
    if (!isAvailable())
        return;
    std::int32_t behavior = 0;
    bool feedDogUp = true;
    // Only a parameter that was read and says "down" changes the move: a request of 2.5 then goes
    // on as 0 with behavior 1.
    if (PARI::getBoolParameterValue(PARI::ZEL_FEED_DOG_IS_UP, feedDogUp) && !feedDogUp) {
        aValue = 0.0F;
        behavior = 1;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "CSwcAxisFabricFeedY::doMove( %3.3f )", static_cast<double>(aValue));
    traceText(TCSI::eTraceInfo, text);
    // Stored ahead of the filter, so a dropped move still updates it. It may differ from
    // mLastValue, which is set after limiting.
    CSWCHelper::setLastFabricFeedY(aValue);
    if (!isEffectiveMove(aValue))
        return;
    sendRangeIfChanged();
    limitToDeviceRange(aValue, *this);
    mFeedSender.send(aValue, behavior);
    mLastValue = aValue;
}

} // namespace SWC

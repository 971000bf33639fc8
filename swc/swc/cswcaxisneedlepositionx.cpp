/*
 * Sends needle moves to the position drive, each with the positions before and after it. Unlike
 * the fabric feeds there is no filter for moves without effect, so repeating a position sends it
 * again.
 */
#include "swc/swc/cswcaxisneedlepositionx.h"

#include "axes/npxi/cmsgnpxstatechanged.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdio>

namespace SWC {

CSwcAxisNeedlePositionX::CSwcAxisNeedlePositionX(const char* name)
    : CSwcDeviceAxis(name, { -25, 25, -4.5F, 4.5F, 0, 0.0F })
{
}

bool CSwcAxisNeedlePositionX::isAvailable() { return NPXI::CMsgNPXStateChanged::channel().getSenderCount() > 0; }

bool CSwcAxisNeedlePositionX::getDeviceState(FFYI::CStepMapping& mapping, std::optional<std::int32_t>& steps)
{
    const auto state = NPXI::CMsgNPXStateChanged::getLastState();
    // No state published yet: the outputs keep their values.
    if (state.get() == nullptr)
        return false;
    mapping = state->getMapping();
    steps = state->getPositionSteps();
    return true;
}

void CSwcAxisNeedlePositionX::sendMaxTraversingRange()
{
    mRangeSender.send(getLowerBound(), getUpperBound(), getMaxStroke());
}

void CSwcAxisNeedlePositionX::doMove(float aPreviousValue, float aCurrentValue, float aNextValue)
{
    char text[96];
    std::snprintf(text, sizeof(text), "CSwcAxisNeedlePositionX::doMove( %3.3f, %3.3f, %3.3f )",
        static_cast<double>(aPreviousValue), static_cast<double>(aCurrentValue), static_cast<double>(aNextValue));
    // Traced before the checks, so a move that is held back is still seen, with its unlimited
    // values.
    traceText(TCSI::eTraceInfo, text);
    if (!isAvailable() || !areMovesEnabled())
        return;
    sendRangeIfChanged();
    limitToDeviceRange(aCurrentValue, *this);
    // The message takes the current position first, then previous and next, unlike this method's
    // parameters. Only the current one has been limited.
    mMoveSender.send(aCurrentValue, aPreviousValue, aNextValue, std::int32_t { 0 });
    mLastValue = aCurrentValue;
}

} // namespace SWC

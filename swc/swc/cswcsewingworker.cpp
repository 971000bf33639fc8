/*
 * Supplies the answers a worker gives for operations it does not override, and the ordering of
 * extents. Operations that a worker must bring along end in baseDoesNothing(), which traces the
 * call and reports a fault; where such an operation has a result, false follows. The quiet ones
 * return false and touch nothing. normalizeExtents() stands apart: it is static and works on its
 * arguments alone.
 */
#include "swc/swc/cswcsewingworker.h"

#include "trace/tcsi/tcsiassert.h"
#include "parameters/pari/cparaminfo.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

#include <utility>

namespace SWC {

void CSwcSewingWorker::baseDoesNothing(const char* operation, const std::string& argument)
{
    // The text is composed only while Error tracing is on; the fault report below does not depend
    // on it.
    if (getTraceArea().isEnabled(TCSI::eTraceError)) {
        // Blanks surround an argument, as in "setMyWaitForLMS( 1 )", while an empty one leaves
        // plain "()". The unit test compares these texts literally.
        const std::string call
            = argument.empty() ? std::string(operation) + "()" : std::string(operation) + "( " + argument + " )";
        traceText(TCSI::eTraceError, "CSwcSewingWorker::" + call + "  base class does nothing");
    }
    // Every operation reports from this same place, so it is the trace line that tells which one
    // was called.
    TCSI::assertFailed("swc/cswcsewingworker", __LINE__);
}

bool CSwcSewingWorker::doReadConfiguration() { return false; }
bool CSwcSewingWorker::doStartBehavior() { return false; }
bool CSwcSewingWorker::getRangeOfFabricFeedX(CSwcAxisRange&) { return false; }
bool CSwcSewingWorker::getRangeOfFabricFeedY(CSwcAxisRange&) { return false; }
bool CSwcSewingWorker::getRangeOfNeedlePositionX(CSwcAxisRange&) { return false; }
bool CSwcSewingWorker::doForcedFeedStep(bool) { return false; }
void CSwcSewingWorker::doEnterSilentMode() { baseDoesNothing("doEnterSilentMode"); }
void CSwcSewingWorker::doExitSilentMode() { baseDoesNothing("doExitSilentMode"); }
void CSwcSewingWorker::doRegisterCB() { baseDoesNothing("doRegisterCB"); }
void CSwcSewingWorker::doUnregisterCB() { baseDoesNothing("doUnregisterCB"); }

// The parameter appears by name, and -1 as UNDEF. The second argument is not traced.
void CSwcSewingWorker::doUpdateCurrentStitch(std::int32_t parameterId, bool)
{
    baseDoesNothing("doUpdateCurrentStitch", PARI::getParameterName(parameterId));
}

void CSwcSewingWorker::doUpdatePresserFootPressure(float) { baseDoesNothing("doUpdatePresserFootPressure"); }
void CSwcSewingWorker::doUpdateThreadTension() { baseDoesNothing("doUpdateThreadTension"); }
void CSwcSewingWorker::doUpdateUpperFeedY() { baseDoesNothing("doUpdateUpperFeedY"); }
void CSwcSewingWorker::doForceProcessTrigger() { baseDoesNothing("doForceProcessTrigger"); }

bool CSwcSewingWorker::doPrepareSewingMode()
{
    baseDoesNothing("doPrepareSewingMode");
    return false;
}

bool CSwcSewingWorker::doPrepareVSRSewingMode()
{
    baseDoesNothing("doPrepareVSRSewingMode");
    return false;
}

bool CSwcSewingWorker::doPrepareVSRFreeHandSewingMode()
{
    baseDoesNothing("doPrepareVSRFreeHandSewingMode");
    return false;
}

bool CSwcSewingWorker::hasFabricFeedX()
{
    baseDoesNothing("hasFabricFeedX");
    return false;
}

bool CSwcSewingWorker::hasNeedleBarClutch()
{
    baseDoesNothing("hasNeedleBarClutch");
    return false;
}

void CSwcSewingWorker::setVSRInsertSecuringStitchesIsActive(bool)
{
    baseDoesNothing("setVSRInsertSecuringStitchesIsActive");
}

void CSwcSewingWorker::setMyWaitForLMS(bool wait) { baseDoesNothing("setMyWaitForLMS", wait ? "1" : "0"); }

void CSwcSewingWorker::setNeedleBarClutchState(bool state)
{
    baseDoesNothing("setNeedleBarClutchState", state ? "1" : "0");
}

void CSwcSewingWorker::valueFromLMSReceived() { baseDoesNothing("valueFromLMSReceived"); }
void CSwcSewingWorker::handleRestartSegment(std::int32_t) { baseDoesNothing("handleRestartSegment"); }
void CSwcSewingWorker::handleFadeAndBreak(std::int32_t, std::int32_t) { baseDoesNothing("handleFadeAndBreak"); }
void CSwcSewingWorker::doRestartActuations() { baseDoesNothing("doRestartActuations"); }

void CSwcSewingWorker::setMaxDifferenceCoords(const CSwcMaxDifferenceCoords&, bool)
{
    baseDoesNothing("setMaxDifferenceCoords");
}

// Works in place, first on the signs and then on the order. The sign step has to come first
// because negating can reverse a pair: a = 2, b = -5 becomes -2, -5 and is then swapped to -5, -2.
void CSwcSewingWorker::normalizeExtents(
    float& a, float& b, float& c, float& d, std::int32_t& e, std::int32_t& f, std::int32_t& g, std::int32_t& h)
{
    // Generic, so that one lambda serves the float and the integer extents. Zero satisfies both
    // sign rules and stays as it is.
    auto nonPositive = [](auto& value) {
        if (value > 0)
            value = -value;
    };
    auto nonNegative = [](auto& value) {
        if (value < 0)
            value = -value;
    };
    nonPositive(a);
    nonPositive(b);
    nonNegative(c);
    nonNegative(d);
    nonPositive(e);
    nonPositive(f);
    nonNegative(g);
    nonNegative(h);
    if (a > b)
        std::swap(a, b);
    if (d < c)
        std::swap(c, d);
    if (f < e)
        std::swap(e, f);
    if (h < g)
        std::swap(g, h);
}

} // namespace SWC

/*
 * Gives the fallback answers of a main drive and forwards the upper shaft's reports to the
 * controller. A request that a derived drive does not override ends in baseDoesNothing, which
 * traces the call and reports a failed assertion; the requests with a result then answer false.
 * Reports run the other way: the started and stopped ones first update the running flag, and all
 * four go to the controller if there is one.
 */
#include "swc/swc/cswcmaindrive.h"

#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"

namespace SWC {

// Each caller passes its own name, so the Error line tells which request was lacking. With an
// argument the text reads "CSwcMainDrive::doSetSpeedRestriction( 300 )  base class does nothing";
// an empty argument leaves plain brackets after the name.
void CSwcMainDrive::baseDoesNothing(const char* operation, const std::string& argument)
{
    // The text is put together only when the Error level is on, which spares the string work
    // otherwise.
    if (getTraceArea().isEnabled(TCSI::eTraceError)) {
        const std::string call
            = argument.empty() ? std::string(operation) + "()" : std::string(operation) + "( " + argument + " )";
        traceText(TCSI::eTraceError, "CSwcMainDrive::" + call + "  base class does nothing");
    }
    // Stands outside the trace check, so the fault is reported even with Error tracing off. The
    // line number is the same for every request; the name is found only in the trace.
    TCSI::assertFailed("swc/cswcmaindrive", __LINE__);
}

void CSwcMainDrive::doConfirmReadyForStart(std::int32_t value)
{
    baseDoesNothing("doConfirmReadyForStart", std::to_string(value));
}

void CSwcMainDrive::doSetConditionsForVSRMode() { baseDoesNothing("doSetConditionsForVSRMode"); }
void CSwcMainDrive::doSetConditionsForFreeHandSewingMode() { baseDoesNothing("doSetConditionsForFreeHandSewingMode"); }
void CSwcMainDrive::doSetConditionsForServiceBalanceAdjustmentMode()
{
    baseDoesNothing("doSetConditionsForServiceBalanceAdjustmentMode");
}
void CSwcMainDrive::doSetConditionsForSewingMode() { baseDoesNothing("doSetConditionsForSewingMode"); }
void CSwcMainDrive::doSetConditionsForThreadlessStitchingMode()
{
    baseDoesNothing("doSetConditionsForThreadlessStitchingMode");
}
void CSwcMainDrive::doDisableStart() { baseDoesNothing("doDisableStart"); }
void CSwcMainDrive::doEnableStart() { baseDoesNothing("doEnableStart"); }
void CSwcMainDrive::doRegisterMainDriveForVSR() { baseDoesNothing("doRegisterMainDriveForVSR"); }
void CSwcMainDrive::doRegisterMainDriveForVSRFreeHandSewing()
{
    baseDoesNothing("doRegisterMainDriveForVSRFreeHandSewing");
}
void CSwcMainDrive::doRegisterMainDriveForRegularSewing() { baseDoesNothing("doRegisterMainDriveForRegularSewing"); }

bool CSwcMainDrive::doReleaseNeedleToggle()
{
    baseDoesNothing("doReleaseNeedleToggle");
    // False tells the caller that no one took the request.
    return false;
}

void CSwcMainDrive::doRevokeSpeedRestriction() { baseDoesNothing("doRevokeSpeedRestriction"); }
void CSwcMainDrive::doRevokeConditionsForThreadlessSitchingMode()
{
    baseDoesNothing("doRevokeConditionsForThreadlessSitchingMode");
}

void CSwcMainDrive::doSetSpeedRestriction(std::int32_t restriction)
{
    baseDoesNothing("doSetSpeedRestriction", std::to_string(restriction));
}

void CSwcMainDrive::doUnregisterMainDrive() { baseDoesNothing("doUnregisterMainDrive"); }
void CSwcMainDrive::doRegisterImmediatelyBeforeStart() { baseDoesNothing("doRegisterImmediatelyBeforeStart"); }
void CSwcMainDrive::doUnregisterImmediatelyBeforeStart() { baseDoesNothing("doUnregisterImmediatelyBeforeStart"); }
bool CSwcMainDrive::doReleaseStopPositionReached()
{
    baseDoesNothing("doReleaseStopPositionReached");
    return false;
}
bool CSwcMainDrive::doReleaseBreakAtPreselected()
{
    baseDoesNothing("doReleaseBreakAtPreselected");
    return false;
}
bool CSwcMainDrive::doReleaseBreakAtTop()
{
    baseDoesNothing("doReleaseBreakAtTop");
    return false;
}
bool CSwcMainDrive::doReleaseBreakAtBottom()
{
    baseDoesNothing("doReleaseBreakAtBottom");
    return false;
}
bool CSwcMainDrive::doReleaseCancelFading()
{
    baseDoesNothing("doReleaseCancelFading");
    return false;
}
bool CSwcMainDrive::doReleaseStartFading()
{
    baseDoesNothing("doReleaseStartFading");
    return false;
}
void CSwcMainDrive::doRevokeAllRestrictions() { baseDoesNothing("doRevokeAllRestrictions"); }
void CSwcMainDrive::doRevokeConditions() { baseDoesNothing("doRevokeConditions"); }

void CSwcMainDrive::notifyImmediatelyBeforeStart(std::int32_t value)
{
    // A drive made with the default constructor has no controller, and the report then ends here.
    if (mController != nullptr)
        mController->notifyImmediatelyBeforeStart(value);
}

void CSwcMainDrive::notifyImmediatelyBeforeStartFailed(std::int32_t value)
{
    if (mController != nullptr)
        mController->notifyImmediatelyBeforeStartFailed(value);
}

void CSwcMainDrive::notifyMachineStarted()
{
    // Set before the controller is told, so a controller that asks isMainDriveRunning while it
    // handles the report already gets true.
    mRunning = true;
    if (mController != nullptr)
        mController->notifyMachineStarted();
}

void CSwcMainDrive::notifyMachineStopped()
{
    // Cleared first for the same reason, and also when there is no controller to tell.
    mRunning = false;
    if (mController != nullptr)
        mController->notifyMachineStopped();
}

bool CSwcMainDrive::setSwcVSRStopController()
{
    baseDoesNothing("setSwcVSRStopController");
    return false;
}

} // namespace SWC

/*
 * Drives the upper shaft for the sewing controller through a control borrowed from the manager.
 * Registering takes a control, hands it to the fade-and-break chart and sets the two callbacks;
 * unregistering undoes this. Conditions, start locks and speed limits go directly to the control
 * and do nothing while none is held. Breaks and fading go to the chart, which works on the same
 * control, so both pointers must be set and cleared together.
 */
#include "swc/swc/cswcmaindrivecomposition.h"

#include "drive/usci/iuppershaftcontrol.h"
#include "drive/usci/iuppershaftcontrolmgr.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcfadeandbreakcontroller.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"

namespace SWC {

// Keeps the thread it is made on, and later uses it to take and release the control. It must
// therefore be constructed on the thread that is to own the control.
CSwcMainDriveComposition::CSwcMainDriveComposition(ISewingController& controller)
    : CSwcMainDrive(controller)
    , mThread(OMThread::current())
{
    auto fadeAndBreak = std::make_unique<CSwcFadeAndBreakController>(mThread);
    // The plain pointer is taken before the move below empties the unique_ptr. mOwned owns the
    // chart; mFadeAndBreak only refers to it.
    mFadeAndBreak = fadeAndBreak.get();
    ZEL_ASSERT(mFadeAndBreak != nullptr);
    mOwned.push_back(std::move(fadeAndBreak));
}

CSwcMainDriveComposition::~CSwcMainDriveComposition()
{
    // The control must not call back into a composition that is gone.
    if (mControl != nullptr) {
        // Unlike doUnregisterMainDrive, this reports no stop to the controller and lifts no
        // restriction.
        mControl->resetStartedCB(this);
        mControl->resetStoppedCB(this);
        releaseControl();
    }
    // Comes after releaseControl, which still needs the chart to clear its control pointer.
    mFadeAndBreak = nullptr;
    mOwned.clear();
}

bool CSwcMainDriveComposition::startBehavior() { return mFadeAndBreak != nullptr && mFadeAndBreak->startBehavior(); }

void CSwcMainDriveComposition::doCancelFading()
{
    if (mFadeAndBreak != nullptr)
        mFadeAndBreak->cancelFading();
}

// The value is dropped: a confirmation with 7 has the same effect as one with 0.
void CSwcMainDriveComposition::doConfirmReadyForStart(std::int32_t) { confirmReadyForStart(); }

void CSwcMainDriveComposition::doSetConditionsForVSRMode() { setModeConditions("SWC_VSRMode"); }
// Free-hand sewing shares the VSR condition set; the two modes differ in the control type they
// register.
void CSwcMainDriveComposition::doSetConditionsForFreeHandSewingMode() { setModeConditions("SWC_VSRMode"); }
void CSwcMainDriveComposition::doSetConditionsForServiceBalanceAdjustmentMode()
{
    setModeConditions("SWC_ServiceBalanceAdjustmentMode");
}
void CSwcMainDriveComposition::doSetConditionsForSewingMode() { setModeConditions("SWC_SewingMode"); }

// Threadless stitching overrides the requested mode, and the stored names then stay as they were.
// Example: after VSR mode, a request for sewing mode with the flag on applies SWC_PunchingMode,
// while SWC_VSRMode remains stored and is what doRevokeConditionsForThreadlessSitchingMode applies
// again. Without a control the names are not stored either.
void CSwcMainDriveComposition::setModeConditions(const char* name)
{
    if (mControl == nullptr)
        return;
    // False when the parameter cannot be read.
    bool threadless = false;
    // Both parts are needed: the value must be readable as a bool and be true. Anything else
    // counts as off.
    if (readBoolValue(PARI::getParameter(PARI::ZEL_THREADLESS_STITCHING), threadless) && threadless) {
        doSetConditionsForThreadlessStitchingMode();
        return;
    }
    mStartCondition = name;
    mRunCondition = name;
    applyConditions(mStartCondition, mRunCondition);
}

void CSwcMainDriveComposition::applyConditions(const std::string& start, const std::string& run)
{
    // Checked here too, because the two threadless operations call this without a check of their
    // own.
    if (mControl == nullptr)
        return;
    mControl->setStartCondition(start);
    mControl->setRunCondition(run);
}

void CSwcMainDriveComposition::doSetConditionsForThreadlessStitchingMode()
{
    // Passes the names directly and leaves mStartCondition and mRunCondition alone, so that they
    // can be restored later.
    applyConditions("SWC_PunchingMode", "SWC_PunchingMode");
}

void CSwcMainDriveComposition::doRevokeConditionsForThreadlessSitchingMode()
{
    applyConditions(mStartCondition, mRunCondition);
}

void CSwcMainDriveComposition::doDisableStart()
{
    if (mControl != nullptr)
        mControl->disableStart();
}

void CSwcMainDriveComposition::doEnableStart()
{
    if (mControl != nullptr)
        mControl->enableStart();
}

void CSwcMainDriveComposition::doRevokeSpeedRestriction()
{
    if (mControl != nullptr)
        mControl->setMaxSpeed(USCI::kNoSpeedLimit);
}

void CSwcMainDriveComposition::doSetSpeedRestriction(std::int32_t restriction)
{
    if (mControl != nullptr)
        mControl->setMaxSpeed(static_cast<std::uint32_t>(restriction));
}

void CSwcMainDriveComposition::doRevokeAllRestrictions()
{
    doEnableStart();
    doRevokeSpeedRestriction();
}

// --- the breaks: requests to the fade-and-break chart -------------------------------

bool CSwcMainDriveComposition::doReleaseNeedleToggle()
{
    if (mFadeAndBreak == nullptr)
        return false;
    // The answer true means that the chart got the request, not that the shaft moved; it is given
    // even while no control is held. The same holds for the other releases below.
    mFadeAndBreak->requestKickback();
    return true;
}

bool CSwcMainDriveComposition::doReleaseStopPositionReached()
{
    if (mFadeAndBreak == nullptr)
        return false;
    mFadeAndBreak->receiveEvSWCStopPositionReached();
    return true;
}

bool CSwcMainDriveComposition::doReleaseBreakAtPreselected()
{
    if (mFadeAndBreak == nullptr)
        return false;
    mFadeAndBreak->receiveEvSWCStopPreselected();
    return true;
}

bool CSwcMainDriveComposition::doReleaseBreakAtTop()
{
    if (mFadeAndBreak == nullptr)
        return false;
    mFadeAndBreak->receiveEvSWCStopTop();
    return true;
}

bool CSwcMainDriveComposition::doReleaseBreakAtBottom()
{
    if (mFadeAndBreak == nullptr)
        return false;
    mFadeAndBreak->receiveEvSWCStopBottom();
    return true;
}

bool CSwcMainDriveComposition::doReleaseCancelFading()
{
    if (mFadeAndBreak == nullptr)
        return false;
    mFadeAndBreak->receiveEvSWCCancelFading();
    return true;
}

bool CSwcMainDriveComposition::doReleaseStartFading()
{
    if (mFadeAndBreak == nullptr)
        return false;
    mFadeAndBreak->receiveEvSWCStartFading();
    return true;
}

void CSwcMainDriveComposition::doStartFading()
{
    // Asks the chart directly, whereas doReleaseStartFading sends it an event that its current
    // state may drop.
    if (mFadeAndBreak != nullptr)
        mFadeAndBreak->requestStartFadingByEvent();
}

// --- the control ------------------------------------------------------------------------

void CSwcMainDriveComposition::registerMainDrive(std::int32_t type)
{
    USCI::IUpperShaftControlMGR* manager = USCI::IUpperShaftControlMGR::getInstance();
    if (manager == nullptr) {
        mControl = nullptr;
        return;
    }
    // Null when the manager refuses. The chart and the callbacks are then left untouched, and
    // later requests to the control do nothing.
    mControl = manager->createControl(type, mThread);
    if (mControl == nullptr)
        return;
    // The chart gets the control before the callbacks are set, so it is ready when the first
    // report comes in.
    if (mFadeAndBreak != nullptr)
        mFadeAndBreak->setUpperShaftControl(mControl);
    mControl->setStartedCB(this);
    mControl->setStoppedCB(this);
}

void CSwcMainDriveComposition::doUnregisterMainDrive()
{
    // Without a control there is no stop report either, so a second call has no effect.
    if (mControl == nullptr)
        return;
    // Clears the running flag and tells the controller, whether or not the shaft was running.
    CSwcMainDrive::notifyMachineStopped();
    // Must come before releaseControl, since enabling the start and lifting the speed limit do
    // nothing once mControl is null.
    doRevokeAllRestrictions();
    mControl->resetStartedCB(this);
    mControl->resetStoppedCB(this);
    releaseControl();
}

void CSwcMainDriveComposition::releaseControl()
{
    // Both users of the pointer forget it before the manager takes the control back, so neither
    // can reach it afterwards.
    if (mFadeAndBreak != nullptr)
        mFadeAndBreak->setUpperShaftControl(nullptr);
    mControl = nullptr;
    // The control is given back by thread, not by pointer, so this must be the thread that was
    // passed to createControl.
    if (USCI::IUpperShaftControlMGR* manager = USCI::IUpperShaftControlMGR::getInstance())
        manager->releaseControl(mThread);
}

// --- what the upper shaft tells: straight to the base, not through the
// virtual operations ---------------------------------------------------------------

void CSwcMainDriveComposition::onStarted() { CSwcMainDrive::notifyMachineStarted(); }

// The soft stop makes no difference here.
void CSwcMainDriveComposition::onStopped(bool) { CSwcMainDrive::notifyMachineStopped(); }

void CSwcMainDriveComposition::onMessage(const UMSI::CMsgUMSImmediatelyBeforeStart&)
{
    notifyImmediatelyBeforeStart(0);
}

void CSwcMainDriveComposition::onMessage(const UMSI::CMsgUMSImmediatelyBeforeStartFailed&)
{
    notifyImmediatelyBeforeStartFailed(0);
}

void CSwcMainDriveComposition::onMessage(const VFMI::CMsgVFMVirtualFunction& message)
{
    // Other function ids are ignored. The stop goes straight to the control, so the chart is not
    // told and does not start waiting for it.
    if (message.mFunctionId == kStopAtPreselectedFunction && mControl != nullptr)
        mControl->stopAtStopPosition(false);
}

} // namespace SWC

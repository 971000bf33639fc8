#pragma once

#include "swc/swc/aswcobject.h"

#include <cstdint>
#include <string>

namespace SWC {

class ISewingController;

// The main drive through which every main-drive request of the controller
// goes and every report of the upper shaft comes back. The base keeps the
// running flag and passes the reports on to the controller; a request a
// drive must answer traces "base class does nothing" as an Error line and
// reports the fault (only a drive that lacks it would reach it).
class CSwcMainDrive : public ASwcObject {
public:
    // Starts the fade-and-break chart; false when it does not start.
    virtual bool startBehavior() { return false; }

    virtual void doCancelFading() {}
    virtual void doConfirmReadyForStart(std::int32_t value);
    virtual void doSetConditionsForVSRMode();
    virtual void doSetConditionsForFreeHandSewingMode();
    virtual void doSetConditionsForServiceBalanceAdjustmentMode();
    virtual void doSetConditionsForSewingMode();
    virtual void doSetConditionsForThreadlessStitchingMode();
    virtual void doDisableStart();
    virtual void doEnableStart();
    virtual void doRegisterMainDriveForVSR();
    virtual void doRegisterMainDriveForVSRFreeHandSewing();
    virtual void doRegisterMainDriveForRegularSewing();
    virtual bool doReleaseNeedleToggle();
    virtual void doRevokeSpeedRestriction();
    virtual void doRevokeConditionsForThreadlessSitchingMode();
    virtual void doSetSpeedRestriction(std::int32_t restriction);
    virtual void doUnregisterMainDrive();
    virtual void doRegisterImmediatelyBeforeStart();
    virtual void doUnregisterImmediatelyBeforeStart();
    // Between the upper shaft's started and stopped reports.
    virtual bool isMainDriveRunning() { return mRunning; }
    virtual bool doReleaseStopPositionReached();
    virtual bool doReleaseBreakAtPreselected();
    virtual bool doReleaseBreakAtTop();
    virtual bool doReleaseBreakAtBottom();
    virtual bool doReleaseCancelFading();
    virtual bool doReleaseStartFading();
    virtual void doStartFading() {}
    virtual void doRevokeAllRestrictions();
    virtual void doRevokeConditions();

    // The upper shaft's reports, passed on to the controller.
    virtual void notifyImmediatelyBeforeStart(std::int32_t value);
    virtual void notifyImmediatelyBeforeStartFailed(std::int32_t value);
    virtual void notifyMachineStarted();
    virtual void notifyMachineStopped();
    // No stop controller is offered.
    virtual bool setSwcVSRStopController();
    virtual bool setSwcStopController() { return false; }

protected:
    // A drive without a controller (a test double) reports to nobody.
    CSwcMainDrive() = default;
    explicit CSwcMainDrive(ISewingController& controller)
        : mController(&controller)
    {
    }

    // The Error line of a request the drive lacks, then the report.
    static void baseDoesNothing(const char* operation, const std::string& argument = {});

    bool mRunning = false;
    ISewingController* mController = nullptr;
};

} // namespace SWC

#pragma once

#include "swc/swc/aswcobject.h"

#include <cstdint>

namespace SWC {

// The view of the main-drive composition through which every main-drive
// request of the controller goes.
class CSwcMainDrive : public ASwcObject {
public:
    // Starts the fade-and-break chart; false when it does not start.
    virtual bool startBehavior() = 0;

    virtual void doCancelFading() = 0;
    virtual void doConfirmReadyForStart(std::int32_t value) = 0;
    virtual void doSetConditionsForVSRMode() = 0;
    virtual void doSetConditionsForFreeHandSewingMode() = 0;
    virtual void doSetConditionsForServiceBalanceAdjustmentMode() = 0;
    virtual void doSetConditionsForSewingMode() = 0;
    virtual void doSetConditionsForThreadlessStitchingMode() = 0;
    virtual void doDisableStart() = 0;
    virtual void doEnableStart() = 0;
    virtual void doRegisterMainDriveForVSR() = 0;
    virtual void doRegisterMainDriveForVSRFreeHandSewing() = 0;
    virtual void doRegisterMainDriveForRegularSewing() = 0;
    virtual bool doReleaseNeedleToggle() = 0;
    virtual void doRevokeSpeedRestriction() = 0;
    virtual void doRevokeConditionsForThreadlessSitchingMode() = 0;
    virtual void doSetSpeedRestriction(std::int32_t restriction) = 0;
    virtual void doUnregisterMainDrive() = 0;
    virtual void doRegisterImmediatelyBeforeStart() = 0;
    virtual void doUnregisterImmediatelyBeforeStart() = 0;
    virtual bool isMainDriveRunning() = 0;
    virtual void doReleaseStopPositionReached() = 0;
    virtual void doReleaseBreakAtPreselected() = 0;
    virtual void doReleaseBreakAtTop() = 0;
    virtual void doReleaseBreakAtBottom() = 0;
    virtual void doReleaseCancelFading() = 0;
    virtual void doReleaseStartFading() = 0;
    virtual void doStartFading() = 0;
    virtual void doRevokeAllRestrictions() = 0;
    virtual void doRevokeConditions() = 0;
};

} // namespace SWC

#pragma once

#include "drive/umsi/cmsgumsimmediatelybeforestart.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartfailed.h"
#include "drive/usci/iuppershaftcontrolcb.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "swc/swc/cswcmaindrive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OMThread;

namespace USCI {
class IUpperShaftControl;
}

namespace SWC {

class CSwcFadeAndBreakController;
class ISewingController;

// The sewing controller's main drive: the upper-shaft control of the current
// sewing mode, taken from its manager for the SWC thread and given back, the
// fade-and-break chart that stops and fades through it, the before-start
// handshake and the back-kick toggle's virtual function. It is the control's
// started and stopped callback. Made, called and told on the SWC thread.
class CSwcMainDriveComposition
    : public CSwcMainDrive,
      public USCI::IUpperShaftControlCB,
      public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver,
      public UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver,
      public VFMI::CMsgVFMVirtualFunction::CMsgVFMVirtualFunctionReceiver {
public:
    // The virtual function that stops at the preselected needle position.
    static constexpr std::int32_t kStopAtPreselectedFunction = 34;

    // Made on the SWC thread, whose thread it keeps for the controls and the
    // fade-and-break chart.
    explicit CSwcMainDriveComposition(ISewingController& controller);
    // A control still held is given back.
    ~CSwcMainDriveComposition() override;

    bool startBehavior() override;
    void doCancelFading() override;
    void doConfirmReadyForStart(std::int32_t value) override;
    void doSetConditionsForVSRMode() override;
    void doSetConditionsForFreeHandSewingMode() override;
    void doSetConditionsForServiceBalanceAdjustmentMode() override;
    void doSetConditionsForSewingMode() override;
    void doSetConditionsForThreadlessStitchingMode() override;
    void doDisableStart() override;
    void doEnableStart() override;
    void doRegisterMainDriveForVSR() override { registerMainDrive(2); }
    void doRegisterMainDriveForVSRFreeHandSewing() override { registerMainDrive(5); }
    void doRegisterMainDriveForRegularSewing() override { registerMainDrive(0); }
    bool doReleaseNeedleToggle() override;
    void doRevokeSpeedRestriction() override;
    void doRevokeConditionsForThreadlessSitchingMode() override;
    void doSetSpeedRestriction(std::int32_t restriction) override;
    void doUnregisterMainDrive() override;
    void doRegisterImmediatelyBeforeStart() override { registerImmediatelyBeforeStart(); }
    void doUnregisterImmediatelyBeforeStart() override { unregisterImmediatelyBeforeStart(); }
    bool doReleaseStopPositionReached() override;
    bool doReleaseBreakAtPreselected() override;
    bool doReleaseBreakAtTop() override;
    bool doReleaseBreakAtBottom() override;
    bool doReleaseCancelFading() override;
    bool doReleaseStartFading() override;
    void doStartFading() override;
    void doRevokeAllRestrictions() override;
    void doRevokeConditions() override {}

    bool setSwcVSRStopController() override { return false; }
    // Takes the control of the type (0 sewing, 2 VSR, 5 VSR free-hand) for
    // the SWC thread; none while another holder has one.
    void registerMainDrive(std::int32_t type);

    USCI::IUpperShaftControl* getUpperShaftControl() const { return mControl; }
    CSwcFadeAndBreakController* getFadeAndBreakController() const { return mFadeAndBreak; }
    const std::string& getStartConditionName() const { return mStartCondition; }
    const std::string& getRunConditionName() const { return mRunCondition; }

    void onStarted() override;
    void onStopped(bool softStop) override;
    void onMessage(const UMSI::CMsgUMSImmediatelyBeforeStart& message) override;
    void onMessage(const UMSI::CMsgUMSImmediatelyBeforeStartFailed& message) override;
    void onMessage(const VFMI::CMsgVFMVirtualFunction& message) override;

private:
    void setModeConditions(const char* name);
    void applyConditions(const std::string& start, const std::string& run);
    void releaseControl();

    OMThread* mThread;
    std::string mRunCondition { "SWC_SewingMode" };
    std::string mStartCondition { "SWC_SewingMode" };
    std::vector<std::unique_ptr<ASwcObject>> mOwned;
    CSwcFadeAndBreakController* mFadeAndBreak = nullptr;
    USCI::IUpperShaftControl* mControl = nullptr;
};

} // namespace SWC

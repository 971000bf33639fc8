/*
 * Turns main drive requests into short text lines in one list, so a test can compare their kind
 * and order as plain strings. Besides that list it keeps a running flag, which unregistering or a
 * machine stop clears, and the name of the last remembered condition set, which is needed when
 * threadless stitching is revoked. The release operations simply return true and leave no line.
 */
#pragma once

// For tests only: a main drive that records each request as the main-drive
// composition would turn it into calls on the upper-shaft control: the
// control type a mode registers under and the condition sets it names.

#include "swc/swc/cswcmaindrive.h"

#include <string>
#include <vector>

namespace SWC::test {

class CRecordingMainDrive : public CSwcMainDrive {
public:
    std::vector<std::string> calls;
    // Nothing in this class sets it to true; a test does that to simulate a turning shaft.
    bool running = false;
    // A composition that has not heard the shaft stop yet keeps running past its unregister.
    bool stopsOnUnregister = true;
    bool startAnswer = true;

    std::vector<std::string> take()
    {
        // Swapping with an empty vector returns the lines so far and leaves calls empty, so the
        // next take() holds only what came after.
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    bool startBehavior() override { return startAnswer; }
    void doCancelFading() override { calls.push_back("cancel fading"); }
    void doConfirmReadyForStart(std::int32_t value) override { calls.push_back("confirm " + std::to_string(value)); }
    void doSetConditionsForVSRMode() override { conditions("SWC_VSRMode"); }
    // Same condition set as the VSR mode; the two modes differ only in their register lines, 2
    // against 5.
    void doSetConditionsForFreeHandSewingMode() override { conditions("SWC_VSRMode"); }
    void doSetConditionsForServiceBalanceAdjustmentMode() override { conditions("SWC_ServiceBalanceAdjustmentMode"); }
    void doSetConditionsForSewingMode() override { conditions("SWC_SewingMode"); }
    // Bypasses conditions() so that mConditions keeps the previous set. After VSR mode this adds
    // "conditions SWC_PunchingMode", and the revoke then adds "conditions SWC_VSRMode".
    void doSetConditionsForThreadlessStitchingMode() override { calls.push_back("conditions SWC_PunchingMode"); }
    void doDisableStart() override { calls.push_back("disable start"); }
    void doEnableStart() override { calls.push_back("enable start"); }
    void doRegisterMainDriveForVSR() override { calls.push_back("register 2"); }
    void doRegisterMainDriveForVSRFreeHandSewing() override { calls.push_back("register 5"); }
    void doRegisterMainDriveForRegularSewing() override { calls.push_back("register 0"); }
    bool doReleaseNeedleToggle() override { return true; }
    // Gives the same line as doSetSpeedRestriction() called with the largest 32-bit signed value.
    void doRevokeSpeedRestriction() override { calls.push_back("speed 2147483647"); }
    void doRevokeConditionsForThreadlessSitchingMode() override { calls.push_back("conditions " + mConditions); }
    void doSetSpeedRestriction(std::int32_t restriction) override
    {
        calls.push_back("speed " + std::to_string(restriction));
    }
    void doUnregisterMainDrive() override
    {
        // With stopsOnUnregister false, running stays true until notifyMachineStopped() arrives.
        if (stopsOnUnregister)
            running = false;
        calls.push_back("unregister");
    }
    void notifyMachineStopped() override
    {
        running = false;
        calls.push_back("machine stopped");
    }
    void doRegisterImmediatelyBeforeStart() override { calls.push_back("register before start"); }
    void doUnregisterImmediatelyBeforeStart() override { calls.push_back("unregister before start"); }
    bool isMainDriveRunning() override { return running; }
    bool doReleaseStopPositionReached() override { return true; }
    bool doReleaseBreakAtPreselected() override { return true; }
    bool doReleaseBreakAtTop() override { return true; }
    bool doReleaseBreakAtBottom() override { return true; }
    bool doReleaseCancelFading() override { return true; }
    bool doReleaseStartFading() override { return true; }
    void doStartFading() override {}
    void doRevokeAllRestrictions() override { calls.push_back("revoke all"); }
    // Leaves mConditions alone, so a later threadless revoke still names the set from before.
    void doRevokeConditions() override { calls.push_back("revoke conditions"); }

private:
    void conditions(const std::string& name)
    {
        mConditions = name;
        calls.push_back("conditions " + name);
    }
    // The set a threadless revoke names when no mode was chosen before it.
    std::string mConditions = "SWC_SewingMode";
};

} // namespace SWC::test

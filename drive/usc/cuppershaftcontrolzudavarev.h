#pragma once

#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/usc/cuppershaftcontrol.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <string>

class OMThread;

namespace USC {

// The upper-shaft control of paint work: the module's conditions and the
// lowered presser foot before the start, then the shaft runs into a
// needle-down window of its own and stops by running into the needle-up
// window.
// state_Init, state_MMSFailed, state_Active { state_Stop, state_Moving {
// state_CheckConditions { checkPreConditions { moduleAttached, moduleReady,
// startPositionValid, checkPresserFootLowered, Error },
// checkStartConditions }, state_WaitCondSoft, state_Run {
// state_PosNeedleDown, state_NeedleDown }, state_SoftStop {
// state_PosNeedleUp, state_NeedleUp }, state_PosStop } }.
class CUpperShaftControlZudavArev : public OMReactive,
                                    public CUpperShaftControl,
                                    public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                                    public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver {
public:
    static constexpr const char* kNeedleDownWindow = "PW_NeedleDown";
    static constexpr const char* kNeedleUpWindow = "PW_NeedleUp";

    explicit CUpperShaftControlZudavArev(OMThread* context);
    ~CUpperShaftControlZudavArev() override;

    void resumeSoftStop() override;
    void stopNeedleUp(bool softStop) override;
    std::uint32_t getMaxSpeed() override { return 1000; }
    void answerActivated() override;

    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void onMessage(const UMSI::CMsgUMSDisableStart& message) override;
    using CUpperShaftControl::onMessage;

    void toChangeMaxSpeed() override {}
    void toConditionsFailed() override;
    void toConditionsOk() override;
    void toDisableStart() override {}
    void toEnableStart() override {}
    void toMSSAbort() override;
    void toMSSChange() override {}
    void toMSSStart() override;
    void toMSSStop() override;
    // This mode's speed sensor never asks it, but a message from outside
    // may: traced as an error and ignored, never a fault of the program.
    void toMSSStopNozero() override;
    void toStop() override;
    void toTimerReceived() override;
    // The window messages tell where the shaft is.
    void toUMSResultSoftStop() override {}
    void toUMSResultStart() override {}
    void toUMSResultStop() override {}

    // The name of the innermost active state ("" before the start).
    const char* getActiveState() const;

private:
    struct Chart;

    void dispatch(int id);
    void moveToWindow(const char* window, bool softStop);

    std::string mSavedStartCondition = kDefaultConditionSet;
    OMChartPtr<Chart> mChart;
};

} // namespace USC

#pragma once

#include "drive/usc/cuppershaftcontrol.h"
#include "oxf/OMReactive.h"
#include "oxf/OMState.h"

#include <cstdint>

class OMThread;

namespace USC {

// The upper-shaft control of normal sewing: start after the start
// conditions, run at the foot-control speed under the limits while the run
// conditions hold, stop in the chosen needle position, kickback.
// Init, MSSFailed, active { stop { stopZero, stopNoZero }, moving {
// checkCondition { runScript, checkStartConditions }, speed, posSWC, posMSS,
// posCondFailed, waitCond, posCond }, Kickback { waitPos, kbConditions {
// kbConditions_runScript, checkKickbackConditions }, runkickback, waitEnd },
// controlLost }.
class CUpperShaftControlSWC : public OMReactive, public CUpperShaftControl {
public:
    // The thread is the context the control was created for; the manager
    // starts the behaviour.
    explicit CUpperShaftControlSWC(OMThread* context);
    ~CUpperShaftControlSWC() override;

    void cancelFading() override;
    void startFading() override;
    void applyFadingSpeed() override;
    void startKickback() override { toMSSKickback(); }
    // This chart has no soft stop: each is a normal stop.
    void stopNeedleDown(bool softStop) override;
    void stopAtStopPosition(bool softStop) override;
    void stopNeedleUp(bool softStop) override;
    void onKickbackPosition(bool inWindow) override;
    void setSpeedLimit(std::uint32_t limit) override;
    std::uint32_t getSpeed() override;
    std::uint32_t getMaxSpeed() override;
    void answerActivated() override;
    void onMessage(const MSSI::CMsgMSSToggleStopPosition& message) override;
    using CUpperShaftControl::onMessage;

    void toChangeMaxSpeed() override;
    void toConditionsFailed() override;
    void toConditionsOk() override;
    void toDisableStart() override;
    void toEnableStart() override;
    void toMSSAbort() override;
    void toMSSChange() override;
    void toMSSKickback() override;
    void toMSSKickbackEnd() override;
    void toMSSStart() override;
    void toMSSStop() override;
    void toMSSStopNozero() override;
    void toPresserFootIsDown() override;
    void toPresserFootIsUp() override;
    void toScriptFailed() override;
    void toScriptOk() override;
    void toStartAccept() override;
    void toStop() override;
    void toUMSControlLost() override;
    void toUMSResultSoftStop() override;
    void toUMSResultStart() override;
    void toUMSResultStop() override;

    // The name of the innermost active state ("" before the start).
    const char* getActiveState() const;

protected:
    // A refinement names itself in the report of a control built on the
    // framework's main thread.
    CUpperShaftControlSWC(OMThread* context, const char* source, std::int32_t line);
    // What a refined chart takes in stop before the sewing chart does.
    virtual OMTakeResult takeInStop(OMEvent&) { return OMTakeResult::NotConsumed; }
    // The states a refined chart adds its own to and returns to.
    OMState& getActiveStateObject() const;
    OMState& getStopStateObject() const;
    void toPARSewSpeedLimit();
    // The sewing chart's inputs a refined chart takes.
    enum class EInput { Start, Stop, Kickback, ResultStop, ConditionsFailed };
    static bool isInput(const OMEvent& ev, EInput input);

private:
    struct Chart;

    // Keeps the fading speed while fading and the limit to return to.
    struct CFadingLimiter {
        std::uint32_t start(std::uint32_t speed)
        {
            mFadingLimit = speed;
            mFadingActive = true;
            return speed;
        }
        std::uint32_t cancel(std::uint32_t limit)
        {
            mFadingActive = false;
            mLimit = limit;
            return limit;
        }
        std::uint32_t setLimit(std::uint32_t limit)
        {
            mLimit = limit;
            return mFadingActive ? mFadingLimit : limit;
        }
        std::uint32_t mFadingLimit = USCI::kNoSpeedLimit;
        bool mFadingActive = false;
        std::uint32_t mLimit = USCI::kNoSpeedLimit;
    };

    void dispatch(int id);
    // The move of the speed state without caps and effective limit.
    void moveAtUncappedSpeed();

    CFadingLimiter mFading;
    OMChartPtr<Chart> mChart;
};

} // namespace USC

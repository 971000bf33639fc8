#pragma once

#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cmsgumsresult.h"
#include "drive/usci/cmsguscstate.h"
#include "drive/usci/iuppershaftcontrol.h"
#include "machine/ccvi/cmsgccvcheckandassertconditionset.h"
#include "machine/ccvi/cmsgccvcheckconditionset.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "machine/ccvi/cmsgccvignoreconditionset.h"
#include "machine/kici/cmsgkicactivateled.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/mssi/cmsgmssresult.h"
#include "machine/mssi/cmsgmssset.h"
#include "machine/mssi/cmsgmsstogglestopposition.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace PARI {
class CPublicParamSetPacker;
}

namespace USC {

class CUpperShaftControl;

// The window names of the stops.
inline constexpr const char* kNeedleStopTop = "USC_NeedleStopTop";
inline constexpr const char* kNeedleStopBottom = "USC_NeedleStopBottom";
inline constexpr const char* kBigWindow = "USCT_BigWindow";
inline constexpr const char* kKickbackWindow = "USC_Kickback";
inline constexpr const char* kDefaultConditionSet = "USC_Default";
inline constexpr std::int32_t kUpperShaftConditionItem = 76;

// The name of the last active one of the named states, given outer states
// first so that the innermost wins; "" when none is active.
template <class... TStates> const char* innermostActiveName(const TStates&... states)
{
    const char* name = "";
    ((name = states.isActive() ? states.mName : name), ...);
    return name;
}

// Tells the control whether the needle is inside "USC_Kickback".
class CCheckKickbackPosition : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
public:
    ~CCheckKickbackPosition() override;

    void startObserving(CUpperShaftControl* control);
    void stopObserving();
    bool isInWindow() const { return mInWindow; }

    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;

private:
    bool mInWindow = false;
    std::string mWindowName;
    CUpperShaftControl* mControl = nullptr;
};

// What every upper-shaft control shares: the configuration, the speed, the
// moves, the condition-set requests, the scripts, the LEDs and the reports
// of start and stop. The chart of each sewing mode derives from it and runs
// on the thread the control was created for.
class CUpperShaftControl : public USCI::IUpperShaftControl,
                           public MSSI::CMsgMSSSet::CMsgMSSSetReceiver,
                           public UMSI::CMsgUMSResult::CMsgUMSResultReceiver,
                           public SERI::IComplexType,
                           public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver,
                           public MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionReceiver,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                           public CMDI::CCmdExecuter::ICmdExecuterCB,
                           public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                           public MSGI::CMsgTimer::CMsgTimerReceiver,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    static constexpr const char* kClassName = "USC_UpperShaftControl";

    // Follows the machine's motion results: reports each start and stop once.
    class CMachineStateObserver : public OMReactive {
    public:
        CMachineStateObserver(CUpperShaftControl& control, OMThread* thread);
        ~CMachineStateObserver() override;

        void toRun();
        void toSoftStop();
        void toStop();
        bool isRunning() const;

    private:
        struct Chart;
        void dispatch(int id);

        CUpperShaftControl& mControl;
        OMChartPtr<Chart> mChart;
    };

    ~CUpperShaftControl() override;

    // IUpperShaftControl: the behaviour every chart shares.
    void cancelFading() override {}
    void disableStart() override;
    void enableStart() override;
    void setStartedCB(USCI::IUpperShaftControlCB* callback) override { mStartedCB = callback; }
    void setStoppedCB(USCI::IUpperShaftControlCB* callback) override { mStoppedCB = callback; }
    USCI::IUpperShaftControlCB* resetStartedCB(USCI::IUpperShaftControlCB* callback) override;
    USCI::IUpperShaftControlCB* resetStoppedCB(USCI::IUpperShaftControlCB* callback) override;
    void resumeSoftStop() override {}
    void setMaxSpeed(std::uint32_t speed) override;
    void setRunCondition(const std::string& conditionSet) override { mRunConditionSet = conditionSet; }
    void setStartCondition(const std::string& conditionSet) override { mStartConditionSet = conditionSet; }
    void startFading() override {}
    void applyFadingSpeed() override {}
    void startKickback() override {}
    void stopNeedleDown(bool /*softStop*/) override {}
    void stopAtStopPosition(bool /*softStop*/) override {}
    void stopNeedleUp(bool /*softStop*/) override {}

    virtual void onKickbackPosition(bool inWindow);

    // The triggered operations: a chart hands each to its state machine.
    // Those a chart does not take are internal errors unless the base says
    // otherwise.
    virtual void toChangeMaxSpeed();
    virtual void toConditionsFailed();
    virtual void toConditionsOk();
    virtual void toDisableStart();
    virtual void toEnableStart();
    virtual void toEnterSubmode() {}
    virtual void toLeaveSubmode() {}
    virtual void toMSSAbort();
    virtual void toMSSChange();
    // Refused: answered Stop.
    virtual void toMSSKickback();
    virtual void toMSSKickbackEnd() {}
    virtual void toMSSStart();
    virtual void toMSSStop();
    virtual void toMSSStopNozero();
    virtual void toPresserFootIsDown() {}
    virtual void toPresserFootIsUp() {}
    virtual void toScriptFailed() {}
    virtual void toScriptOk() {}
    virtual void toStartAccept();
    virtual void toStop();
    virtual void toTimerReceived();
    virtual void toUMSControlLost() {}
    virtual void toUMSResultSoftStop();
    virtual void toUMSResultStart();
    virtual void toUMSResultStop();

    // MinMSSSpeed at 0 %, getMaxSpeed at 100 % of the foot control; the
    // moves apply the effective limit.
    virtual std::uint32_t getSpeed();
    virtual std::uint32_t getMaxSpeed() = 0;
    virtual void onMachineSoftStopped();
    virtual void onMachineStarted();
    virtual void onMachineStopped();
    virtual void setSpeedLimit(std::uint32_t limit);
    virtual void notifyStarted();
    virtual void notifyStopped(bool softStop);
    virtual void moveKickback();
    // Activate in the base.
    virtual void answerActivated();
    virtual void moveAtSpeed(std::uint32_t rotations);
    virtual void moveToNeedleUpSlow();
    virtual void moveToStopPosition(bool readStopPosition);
    virtual void moveToBigWindow();

    // Message handlers, on the control's thread.
    void onMessage(const MSSI::CMsgMSSSet& message) override;
    void onMessage(const UMSI::CMsgUMSResult& message) override;
    void onMessage(const CCVI::CMsgCCVConditionSetResult& message) override;
    void onMessage(const MSSI::CMsgMSSToggleStopPosition& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;
    // A sub mode of the run mode is entered (SubMode not 0) or left.
    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    void onCmdExecuterFailed() override { toScriptFailed(); }
    void onCmdExecuterSuccessful() override { toScriptOk(); }

    // The configuration "USC_UpperShaftControl".
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::int32_t getRequestId() const { return mRequestId; }
    std::int32_t getRequestState() const { return mRequestState; }
    std::uint32_t getRequestValue() const { return mRequestValue; }
    std::uint32_t getCommandedSpeed() const { return mCommandedSpeed; }
    std::uint32_t getEffectiveSpeedLimit() const { return mEffectiveSpeedLimit; }
    std::uint32_t getRequestedMaxSpeed() const { return mRequestedMaxSpeed; }
    const std::string& getStartCondition() const { return mStartConditionSet; }
    const std::string& getRunCondition() const { return mRunConditionSet; }
    const char* getStopWindow() const { return mStopWindow; }
    bool isStartDisabled() const { return mStartDisabled; }

    // Drops the "USC" public parameter set the first control made; the
    // manager calls it at the end of the process.
    static void releasePublicParameters();

    // Configuration.
    std::uint32_t mFadingSpeed = 60;
    std::uint32_t mMinMSSSpeed = 5;
    bool mStopImmediateAtConditionFailed = true;
    std::uint32_t mPosSpeed = 25;
    std::int32_t mWaitStartMs = 0;

protected:
    // On the control's thread: the chart constructs it there.
    explicit CUpperShaftControl(OMThread* thread);

    void checkStartConditions();
    void assertStartConditions();
    void ignoreStartConditions();
    void assertRunConditions();
    void assertKickbackConditions();
    void ignoreRunConditions();
    void ignoreKickbackConditions();
    void checkKickbackConditions();
    void answer(std::int32_t state);
    void answerStop() { answer(MSSI::eMSSStop); }
    void answerStartFC() { answer(MSSI::eMSSStartFC); }
    void answerStopNozero() { answer(MSSI::eMSSStopNozero); }
    void updateStartLeds();
    void showStartButtonLeds();
    void showStartDisabledLeds();
    void switchLedsOff();
    bool runStartKickbackScript() { return runScript(mStartKickbackScript); }
    bool runResumeScript() { return runScript(mResumeScript); }
    bool runStartScript() { return runScript(mStartScript); }
    bool runStopScript() { return runScript(mStopScript); }
    void loadStartKickbackScript();
    void loadResumeScript();
    void loadStartScript();
    void loadStopScript();
    // The stop window from the chart's needle-stop parameter.
    void readStopWindow();
    // The parameter that says whether the needle stops up.
    virtual PARI::PARAM_ID getStopPositionParameter() const;
    void setStopWindow(const char* window) { mStopWindow = window; }
    // Sends the move and keeps its sequence number as the motion request.
    void sendMove(const char* window, std::int32_t direction, std::uint32_t rotations, std::uint32_t speed,
        bool softStop = false);
    // A move whose end is recognised as a later motion's.
    void sendUnstoredMove(const char* window, std::int32_t direction, std::uint32_t rotations, std::uint32_t speed);
    // The start gate alone; the control's own start-disabled flag stays.
    void sendDisableStart(bool set) { mDisableStartSender.send(set); }
    USCI::IUpperShaftControlCB* getStartedCB() const { return mStartedCB; }
    // Tells the running start script, when there is one.
    void setStartScriptVariable(const std::string& name, double value);
    std::uint32_t unlimitedSpeed();
    // The request to flip SEW_NEEDLE_STOP_POSITION_IS_UP.
    void requestStopPosition(bool up);
    void requestBoolParameter(PARI::PARAM_ID id, bool value);

    // Made by the charts that need them.
    void createKickbackCheck() { mKickbackCheck = std::make_unique<CCheckKickbackPosition>(); }
    void createMachineStateObserver();
    CCheckKickbackPosition* getKickbackCheck() const { return mKickbackCheck.get(); }
    CMachineStateObserver* getObserver() const { return mObserver.get(); }

    std::int32_t mRequestId = 0;
    std::int32_t mRequestState = MSSI::eMSSDeactivate;
    std::uint32_t mRequestValue = 0;
    std::uint32_t mCommandedSpeed = 0;
    std::int32_t mMotionRequestId = 0;
    const char* mStopWindow = kNeedleStopTop;
    std::string mKickbackConditionSet = kKickbackWindow;
    std::string mStartConditionSet = kDefaultConditionSet;
    std::int32_t mLastMotionReason = 0;
    std::uint32_t mRequestedMaxSpeed = USCI::kNoSpeedLimit;
    std::uint32_t mEffectiveSpeedLimit = USCI::kNoSpeedLimit;
    std::string mRunConditionSet = kDefaultConditionSet;
    std::uint16_t mObjectId = 1;
    bool mStartDisabled = false;

private:
    bool runScript(const std::unique_ptr<CMDI::CCmdExecuter>& script);
    void loadScript(std::unique_ptr<CMDI::CCmdExecuter>& script, const char* member);
    void sendLeds(bool led3, bool led4, bool led5);
    void internalError(int line);

    OMThread* mThread;
    std::unique_ptr<CCheckKickbackPosition> mKickbackCheck;
    std::unique_ptr<CMDI::CCmdExecuter> mStartKickbackScript;
    std::unique_ptr<CMDI::CCmdExecuter> mResumeScript;
    std::unique_ptr<CMDI::CCmdExecuter> mStartScript;
    std::unique_ptr<CMDI::CCmdExecuter> mStopScript;
    std::unique_ptr<CMachineStateObserver> mObserver;
    USCI::IUpperShaftControlCB* mStartedCB = nullptr;
    USCI::IUpperShaftControlCB* mStoppedCB = nullptr;

    MSSI::CMsgMSSResult::CMsgMSSResultSender mResultSender;
    UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender mMoveSender;
    UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender mDisableStartSender;
    CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender mAssertSender;
    CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender mCheckSender;
    CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender mIgnoreSender;
    KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender mLedSender;
    USCI::CMsgUSCState::CMsgUSCStateSender mStateSender;
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender mItemSender;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mChangeSender;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mChangedSender;
};

} // namespace USC

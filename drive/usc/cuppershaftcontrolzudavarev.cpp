/*
 * Runs the upper shaft for paint work as a hierarchical state chart. Requests, condition results
 * and window messages become events, and the states call back into the control to move, check
 * conditions, answer and switch LEDs. The first stop request opens state_Stop; from there a start
 * passes the pre-conditions one by one, then the control's own start conditions, and then moves to
 * the needle-down window. A soft stop holds the needle up until a resume, other stops end in
 * state_Stop. The pre-conditions borrow mStartConditionSet, which must be restored before the
 * control's own set is checked.
 */
#include "drive/usc/cuppershaftcontrolzudavarev.h"

#include "drive/usc/usctrace.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

namespace USC {

namespace {

    enum EPaintWorkEvent {
        toConditionsFailed_Event = 1,
        toConditionsOk_Event,
        toMSSAbort_Event,
        toMSSStart_Event,
        toMSSStop_Event,
        toStop_Event,
        toTimerReceived_Event,
        toRecDisableStart_Event,
        toRecEnableStart_Event,
        toResumeSoftStop_Event,
        toSoftStop_Event,
        toEnterNeedleDownWindow_Event,
        toLeaveNeedleDownWindow_Event,
        toEnterNeedleUpWindow_Event,
        toLeaveNeedleUpWindow_Event,
    };

    constexpr unsigned kPresserFootWaitMs = 2000;
    constexpr std::uint32_t kWindowSpeed = 100;
    constexpr const char* kPresserFootLowered = "PresserFootLowered";

    // The presser foot is checked only on machines that publish its
    // stepper position.
    bool hasPresserFootStepperPosition()
    {
        const PARI::CParameterPtr position = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION);
        // The pointer is tested before use, and a parameter with no value in LAYER_TEMP counts as
        // absent. On false, startPositionValid does not go on to checkPresserFootLowered, and its
        // Ok leads to the start conditions instead.
        return position && position->getValue(PARI::LAYER_TEMP) != nullptr;
    }

} // namespace

// See the class comment for the hierarchy; checkPresserFootLowered lasts
// 2000 ms.
struct CUpperShaftControlZudavArev::Chart : OMChart<CUpperShaftControlZudavArev, Chart> {
    using OMChart::OMChart;

    class CUpperShaftControlZudavArev_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Only an abort or a stop request leads out. A start arriving here is not consumed, so the
    // chart stays where it is.
    class CUpperShaftControlZudavArev_state_Init : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().answerActivated(); }
        void exitAction() override { o().notifyStopped(false); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toMSSAbort_Event)
                return go(chart().mmsFailed);
            if (ev.getId() == toMSSStop_Event)
                return go(chart().active);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlZudavArev_state_Stop : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            o().notifyStopped(false);
            o().answerStop();
            if (UMSI::CMsgUMSDisableStart::isStartDisabled())
                o().updateStartLeds();
            else
                o().showStartDisabledLeds();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toMSSStart_Event:
                // Entering state_Moving follows the initial marks down to moduleAttached, so the
                // first pre-condition is requested as part of this same transition.
                return go(chart().moving, [this] { o().answerStartFC(); });
            case toRecDisableStart_Event:
                o().updateStartLeds();
                return OMTakeResult::Consumed;
            case toRecEnableStart_Event:
                o().showStartDisabledLeds();
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CUpperShaftControlZudavArev_state_Moving : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().switchLedsOff(); }
        // Runs when state_Moving is left, not on changes between its substates. Run conditions
        // asserted by state_Run therefore stay in force during a soft stop and are dropped here.
        void exitAction() override
        {
            o().answerStop();
            o().ignoreRunConditions();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Takes a failed condition from whichever substate is active, except
            // checkPresserFootLowered, which consumes it itself. The needle is sent up, but the
            // chart goes to state_Stop without waiting for the window.
            if (ev.getId() == toConditionsFailed_Event)
                return go(chart().stop, [this] {
                    o().ignoreRunConditions();
                    o().moveToWindow(kNeedleUpWindow, false);
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlZudavArev_state_CheckConditions : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // An Ok gets this far only from checkStartConditions; while a pre-condition is active,
            // the leaf or checkPreConditions consumes it first.
            if (ev.getId() == toConditionsOk_Event)
                return go(chart().run);
            if (ev.getId() == toSoftStop_Event)
                return go(chart().waitCondSoft);
            // Not the 2000 ms timeout of checkPresserFootLowered: that one arrives through
            // onTimeout() and leads to error, this event to state_Stop.
            if (ev.getId() == toTimerReceived_Event)
                return go(chart().stop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlZudavArev_checkPreConditions : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Gives the borrowed field back on leaving. If the set was "X" at the start, it reads
        // "EBY_ModuleAttached" and so on during the pre-conditions and "X" again before
        // checkStartConditions is entered.
        void exitAction() override { o().mStartConditionSet = o().mSavedStartCondition; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Receives the Ok that a leaf leaves alone: from checkPresserFootLowered, from error,
            // and from startPositionValid when its guard is false.
            if (ev.getId() == toConditionsOk_Event)
                return go(chart().checkStartConditions);
            return OMTakeResult::NotConsumed;
        }
    };

    // One pre-condition through the borrowed start-condition field; the
    // first one keeps the field's own set.
    class CUpperShaftControlZudavArev_preCondition : public NamedLeaf {
    public:
        // The set name is kept as a bare pointer and must outlive the chart, which string literals
        // do. A null next means that the leaf has no successor of its own.
        CUpperShaftControlZudavArev_preCondition(Chart& chart, OMState& parent, const char* name, const char* set,
            Later next, OMInitialMark mark = {}, bool (*guard)() = nullptr)
            : NamedLeaf(chart, parent, name, mark)
            , mSet(set)
            , mNext(next)
            , mGuard(guard)
        {
        }
        void entryAction() override
        {
            // Saves only in the first pre-condition. Were moduleReady to save as well, it would
            // store "EBY_ModuleAttached", and the control's own set would be lost.
            if (this == &chart().moduleAttached)
                o().mSavedStartCondition = o().mStartConditionSet;
            o().mStartConditionSet = mSet;
            o().checkStartConditions();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // With no successor or a false guard the event stays unconsumed, so that
            // checkPreConditions can take it and move on to the start conditions.
            if (ev.getId() == toConditionsOk_Event && mNext != nullptr && (mGuard == nullptr || mGuard()))
                return go(mNext(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        const char* mSet;
        // A function that finds the target in the chart when the event arrives, so a state can
        // name a successor that is declared, and thus constructed, after it.
        Later mNext;
        bool (*mGuard)();
    };

    class CUpperShaftControlZudavArev_checkPresserFootLowered : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            // The old set needs no saving here: moduleAttached stored it already, and leaving
            // checkPreConditions restores it.
            o().mStartConditionSet = kPresserFootLowered;
            o().assertStartConditions();
        }
        // Ends the watch after the Ok as well as after the timeout. Left running, its later
        // results would reach other states as if they answered their own checks.
        void exitAction() override { o().ignoreStartConditions(); }
        unsigned timeoutMs() const override { return kPresserFootWaitMs; }
        // The error state checks the same condition once more: an Ok there still continues the
        // start, a failure goes up to state_Moving and stops.
        OMTakeResult onTimeout() override { return go(chart().error); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The assertion keeps watching until the foot is down.
            if (ev.getId() == toConditionsFailed_Event)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlZudavArev_checkStartConditions : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Checks the control's own set, restored by then. Both results are handled further up: Ok
        // in state_CheckConditions leads to state_Run, a failure in state_Moving leads to
        // state_Stop.
        void entryAction() override { o().checkStartConditions(); }
    };

    // Entered while a check is still open and requests none itself. An Ok goes directly to
    // state_SoftStop, without the move down that entering state_Run would send.
    class CUpperShaftControlZudavArev_state_WaitCondSoft : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toConditionsOk_Event)
                return go(chart().softStop);
            // The pending check may never answer: a stop ends the wait.
            if (ev.getId() == toStop_Event || ev.getId() == toMSSStop_Event)
                return go(chart().stop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlZudavArev_state_Run : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Also runs when a soft stop is resumed, so the run conditions are asserted anew and the
        // needle is sent down again. The move belongs here because posNeedleDown itself sends
        // none.
        void entryAction() override
        {
            o().assertRunConditions();
            o().moveToWindow(kNeedleDownWindow, true);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A stop request sends the needle up and is in state_Stop at once. toStop_Event
            // instead goes through posStop, which waits for the upper window first.
            if (ev.getId() == toMSSStop_Event)
                return go(chart().stop, [this] { o().moveToWindow(kNeedleUpWindow, false); });
            if (ev.getId() == toSoftStop_Event)
                return go(chart().softStop);
            if (ev.getId() == toStop_Event)
                return go(chart().posStop);
            return OMTakeResult::NotConsumed;
        }
    };

    // A window state: the window's entry or exit moves to the other one.
    class CUpperShaftControlZudavArev_window : public NamedLeaf {
    public:
        CUpperShaftControlZudavArev_window(
            Chart& chart, OMState& parent, const char* name, int event, Later next, OMInitialMark mark = {})
            : NamedLeaf(chart, parent, name, mark)
            , mEvent(event)
            , mNext(next)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == mEvent)
                return go(mNext(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        int mEvent;
        Later mNext;
    };

    class CUpperShaftControlZudavArev_state_NeedleDown : public CUpperShaftControlZudavArev_window {
    public:
        using CUpperShaftControlZudavArev_window::CUpperShaftControlZudavArev_window;
        // Reports on each entry, so a needle that leaves the window and comes back causes another
        // report.
        void entryAction() override { o().notifyStarted(); }
    };

    class CUpperShaftControlZudavArev_state_SoftStop : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // This change stays inside state_Moving, so its exit action does not run and no stop
            // is answered.
            if (ev.getId() == toResumeSoftStop_Event)
                return go(chart().run, [this] { o().enableStart(); });
            if (ev.getId() == toMSSStop_Event)
                return go(chart().stop, [this] { o().moveToWindow(kNeedleUpWindow, false); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlZudavArev_state_PosNeedleUp : public CUpperShaftControlZudavArev_window {
    public:
        using CUpperShaftControlZudavArev_window::CUpperShaftControlZudavArev_window;
        // Sends a new move on every entry. If the needle drifts out of the upper window, needleUp
        // returns here and it is brought back.
        void entryAction() override { o().moveToWindow(kNeedleUpWindow, true); }
    };

    class CUpperShaftControlZudavArev_state_NeedleUp : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // The one report made with true; state_Stop and the exit of state_Init pass false.
        void entryAction() override { o().notifyStopped(true); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toLeaveNeedleUpWindow_Event)
                return go(chart().posNeedleUp);
            if (ev.getId() == toStop_Event)
                return go(chart().posStop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlZudavArev_state_PosStop : public CUpperShaftControlZudavArev_window {
    public:
        using CUpperShaftControlZudavArev_window::CUpperShaftControlZudavArev_window;
        // Heads for the same window as posNeedleUp but with softStop false, and arrival ends in
        // state_Stop instead of a hold.
        void entryAction() override { o().moveToWindow(kNeedleUpWindow, false); }
    };

    // Each state takes its parent by reference, and members are constructed in the order of
    // declaration, so a parent has to stand before its children.
    CUpperShaftControlZudavArev_ROOT root { *this };
    CUpperShaftControlZudavArev_state_Init init { *this, root, "state_Init", OMInitial };
    // Has no handler, and neither has the root above it, so no event leads out of this state.
    NamedLeaf mmsFailed { *this, root, "state_MMSFailed" };
    NamedComposite active { *this, root, "state_Active" };
    CUpperShaftControlZudavArev_state_Stop stop { *this, active, "state_Stop", OMInitial };
    CUpperShaftControlZudavArev_state_Moving moving { *this, active, "state_Moving" };
    CUpperShaftControlZudavArev_state_CheckConditions checkConditions { *this, moving, "state_CheckConditions",
        OMInitial };
    CUpperShaftControlZudavArev_checkPreConditions checkPreConditions { *this, checkConditions, "checkPreConditions",
        OMInitial };
    CUpperShaftControlZudavArev_preCondition moduleAttached { *this, checkPreConditions, "moduleAttached",
        "EBY_ModuleAttached", later<&Chart::moduleReady>, OMInitial };
    CUpperShaftControlZudavArev_preCondition moduleReady { *this, checkPreConditions, "moduleReady", "EBY_ModuleReady",
        later<&Chart::startPositionValid> };
    // The empty mark leaves this state without the initial role; it is there so that the guard can
    // follow it in the argument list.
    CUpperShaftControlZudavArev_preCondition startPositionValid { *this, checkPreConditions, "startPositionValid",
        "EBY_ValidStitchPosition", later<&Chart::checkPresserFootLowered>, {}, &hasPresserFootStepperPosition };
    CUpperShaftControlZudavArev_checkPresserFootLowered checkPresserFootLowered { *this, checkPreConditions,
        "checkPresserFootLowered" };
    // Without a successor an Ok always passes to checkPreConditions, so a foot that is down at
    // this late check still lets the start go on.
    CUpperShaftControlZudavArev_preCondition error { *this, checkPreConditions, "Error", kPresserFootLowered, nullptr };
    CUpperShaftControlZudavArev_checkStartConditions checkStartConditions { *this, checkConditions,
        "checkStartConditions" };
    CUpperShaftControlZudavArev_state_WaitCondSoft waitCondSoft { *this, moving, "state_WaitCondSoft" };
    CUpperShaftControlZudavArev_state_Run run { *this, moving, "state_Run" };
    CUpperShaftControlZudavArev_window posNeedleDown { *this, run, "state_PosNeedleDown", toEnterNeedleDownWindow_Event,
        later<&Chart::needleDown>, OMInitial };
    CUpperShaftControlZudavArev_state_NeedleDown needleDown { *this, run, "state_NeedleDown",
        toLeaveNeedleDownWindow_Event, later<&Chart::posNeedleDown> };
    CUpperShaftControlZudavArev_state_SoftStop softStop { *this, moving, "state_SoftStop" };
    CUpperShaftControlZudavArev_state_PosNeedleUp posNeedleUp { *this, softStop, "state_PosNeedleUp",
        toEnterNeedleUpWindow_Event, later<&Chart::needleUp>, OMInitial };
    CUpperShaftControlZudavArev_state_NeedleUp needleUp { *this, softStop, "state_NeedleUp" };
    CUpperShaftControlZudavArev_state_PosStop posStop { *this, moving, "state_PosStop", toEnterNeedleUpWindow_Event,
        later<&Chart::stop> };
};

CUpperShaftControlZudavArev::CUpperShaftControlZudavArev(OMThread* context)
    : OMReactive(context)
    , CUpperShaftControl(context)
{
    ZEL_ASSERT(context != nullptr && context != OMThread::defaultThread());
    // The chart has to exist before startBehavior(), since its states do the work, and the windows
    // are registered by then as well.
    mChart.make(*this);
    registerWindow(kNeedleDownWindow, 0);
    registerWindow(kNeedleUpWindow, 0);
    startBehavior();
}

// Defaulted in this place because Chart is a complete type only after its definition above.
CUpperShaftControlZudavArev::~CUpperShaftControlZudavArev() = default;

void CUpperShaftControlZudavArev::dispatch(int id)
{
    // The event is a local object, so nothing may hold on to it once dispatchNow() has returned.
    OMEvent ev(id, this);
    dispatchNow(ev);
}

void CUpperShaftControlZudavArev::moveToWindow(const char* window, bool softStop)
{
    sendMove(window, 1, 0, kWindowSpeed, softStop);
}

// Only state_SoftStop handles this event; in other states the call has no effect on the chart.
void CUpperShaftControlZudavArev::resumeSoftStop() { dispatch(toResumeSoftStop_Event); }

void CUpperShaftControlZudavArev::stopNeedleUp(bool softStop)
{
    // The soft event is handled in state_CheckConditions and state_Run, the other in
    // state_WaitCondSoft, state_Run and state_NeedleUp.
    if (softStop)
        dispatch(toSoftStop_Event);
    else
        toStop();
}

void CUpperShaftControlZudavArev::answerActivated() { answer(MSSI::eMSSActivateUB); }

void CUpperShaftControlZudavArev::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    // Any name but the lower window's counts as the upper one. That holds while the constructor
    // registers just these two; a third window would need its own branch.
    if (message.getWindowName() == kNeedleDownWindow)
        dispatch(message.mInWindow ? toEnterNeedleDownWindow_Event : toLeaveNeedleDownWindow_Event);
    else
        dispatch(message.mInWindow ? toEnterNeedleUpWindow_Event : toLeaveNeedleUpWindow_Event);
}

void CUpperShaftControlZudavArev::onMessage(const UMSI::CMsgUMSDisableStart& message)
{
    // Only state_Stop handles these two events. A change in another state is not lost, because
    // entering state_Stop asks isStartDisabled() again.
    dispatch(message.mSet ? toRecDisableStart_Event : toRecEnableStart_Event);
}

void CUpperShaftControlZudavArev::toConditionsFailed() { dispatch(toConditionsFailed_Event); }
void CUpperShaftControlZudavArev::toConditionsOk() { dispatch(toConditionsOk_Event); }
void CUpperShaftControlZudavArev::toMSSAbort() { dispatch(toMSSAbort_Event); }
void CUpperShaftControlZudavArev::toMSSStart() { dispatch(toMSSStart_Event); }
void CUpperShaftControlZudavArev::toMSSStop() { dispatch(toMSSStop_Event); }

// Only writes a trace line; no event is dispatched, so the chart keeps its state.
void CUpperShaftControlZudavArev::toMSSStopNozero() { traceError("StopNozero is not a request of paint work"); }
void CUpperShaftControlZudavArev::toStop() { dispatch(toStop_Event); }
void CUpperShaftControlZudavArev::toTimerReceived() { dispatch(toTimerReceived_Event); }

const char* CUpperShaftControlZudavArev::getActiveState() const
{
    // Outer states first, so that the innermost active one wins.
    const Chart& c = *mChart;
    // With the needle down, active, moving, run and needleDown are all active, and
    // "state_NeedleDown" is returned. A new state has to be added here, after its parents.
    return innermostActiveName(c.init, c.mmsFailed, c.active, c.stop, c.moving, c.checkConditions, c.waitCondSoft,
        c.run, c.softStop, c.posStop, c.checkPreConditions, c.checkStartConditions, c.posNeedleDown, c.needleDown,
        c.posNeedleUp, c.needleUp, c.moduleAttached, c.moduleReady, c.startPositionValid, c.checkPresserFootLowered,
        c.error);
}

} // namespace USC

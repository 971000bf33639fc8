/*
 * Runs the upper shaft for sewing as a hierarchical state chart. Requests, condition results,
 * script outcomes and move results arrive as calls that are turned into events and handled before
 * the call returns. A start leads from stop through an optional script and the start conditions to
 * running at speed, then through a positioning move back to stop; the kickback is a separate
 * branch out of stop. Inner states see an event first, and what they leave is handled by the state
 * around them. Speed limits and fading are stored in the control before the chart is told of a
 * change, and the chart must be started after construction.
 */
#include "drive/usc/cuppershaftcontrolswc.h"

#include "drive/usc/usctrace.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <algorithm>

namespace USC {

namespace {

    // The chart's events, handed over synchronously.
    enum ESwcEvent {
        toChangeMaxSpeed_Event = 1,
        toConditionsFailed_Event,
        toConditionsOk_Event,
        toDisableStart_Event,
        toEnableStart_Event,
        toMSSAbort_Event,
        toMSSChange_Event,
        toMSSKickback_Event,
        toMSSKickbackEnd_Event,
        toMSSStart_Event,
        toMSSStop_Event,
        toMSSStopNozero_Event,
        toPresserFootIsDown_Event,
        toPresserFootIsUp_Event,
        toScriptFailed_Event,
        toScriptOk_Event,
        toStartAccept_Event,
        toStop_Event,
        toUMSControlLost_Event,
        toUMSResultSoftStop_Event,
        toUMSResultStart_Event,
        toUMSResultStop_Event,
        toKickBackNeedleDown_Event,
        toKickBackNeedleUp_Event,
        toStartFading_Event,
        toPARSewSpeedLimit_Event,
    };

    constexpr unsigned kWaitMs = 500;

    // Both users go on in the same way after success and failure, so a failed script delays a
    // start or kickback but does not prevent it.
    bool isScriptOutcome(const OMEvent& ev)
    {
        return ev.getId() == toScriptFailed_Event || ev.getId() == toScriptOk_Event;
    }

} // namespace

// See the class comment for the hierarchy; waitCond and waitEnd last 500 ms.
struct CUpperShaftControlSWC::Chart : OMChart<CUpperShaftControlSWC, Chart> {
    using OMChart::OMChart;

    class CUpperShaftControlSWC_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CUpperShaftControlSWC_Init : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            // No request has arrived yet: answered with request id 0.
            o().answerActivated();
            o().updateStartLeds();
            traceInfo("Start USC");
        }
        // Only a stop request opens the way to active. A start request that arrives first is not
        // handled here, so the shaft can't run before a stop has been seen. An abort leads to
        // mssFailed, which has no transition of its own in this chart.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toMSSAbort_Event)
                return go(chart().mssFailed, [] { traceWarning("could not start MSS"); });
            if (ev.getId() == toMSSStop_Event)
                return go(chart().active);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlSWC_active : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Withdraws the run conditions whichever inner state was active, so that no assertion
        // outlives the active part of the chart.
        void exitAction() override { o().ignoreRunConditions(); }
    };

    class CUpperShaftControlSWC_stop : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Runs on entry from moving, kickback or controlLost as well as after the first stop
        // request, so each return to stop restores the LEDs and runs the stop script.
        void entryAction() override
        {
            o().showStartButtonLeds();
            o().runStopScript();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The shared stop handling gets the event first; what it consumes never reaches the
            // transitions below.
            if (o().takeInStop(ev) == OMTakeResult::Consumed)
                return OMTakeResult::Consumed;
            if (ev.getId() == toMSSStart_Event)
                return go(chart().moving, [this] {
                    o().answerStartFC();
                    o().ignoreRunConditions();
                });
            // Fading starts the shaft without a start request, so there is nothing to answer here.
            // The script and the start conditions still apply, as moving is entered by its default
            // path.
            if (ev.getId() == toStartFading_Event)
                return go(chart().moving, [this] { o().ignoreRunConditions(); });
            if (ev.getId() == toMSSKickback_Event)
                return go(chart().kickback);
            return OMTakeResult::NotConsumed;
        }
    };

    // The default inner state: a transition aimed at stop itself ends here and answers the stop.
    // posMSS aims at stopNoZero instead and sends its own answer, so that this one is not sent as
    // well.
    class CUpperShaftControlSWC_stopZero : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().answerStop(); }
    };

    class CUpperShaftControlSWC_moving : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().switchLedsOff(); }
        void exitAction() override { o().ignoreRunConditions(); }
        // Catches what the inner states leave over. A failed condition during the start checks
        // ends in stop at once, while in speed the same event is taken by the inner state and
        // leads to a positioning move first. A stop result from posSWC or posCond also arrives
        // here.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toUMSControlLost_Event)
                return go(chart().controlLost);
            if (ev.getId() == toConditionsFailed_Event || ev.getId() == toUMSResultStop_Event)
                return go(chart().stop);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlSWC_checkCondition : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Replaces the default entry: if runStartScript reports that a script was started, its
        // outcome is awaited first, otherwise the conditions are checked at once. This state has
        // to be entered before one of its inner states.
        void enterDefault() override
        {
            enterState();
            if (o().runStartScript())
                chart().runScript.enterDefault();
            else
                chart().checkStartConditions.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // No run move has been sent yet in this state, so a stop needs no positioning and goes
            // straight to stop.
            if (ev.getId() == toMSSStop_Event || ev.getId() == toStop_Event)
                return go(chart().stop);
            // The run conditions are asserted on the way into speed, so they are being watched
            // while the shaft runs.
            if (ev.getId() == toConditionsOk_Event)
                return go(chart().speed, [this] { o().assertRunConditions(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlSWC_runScript : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isScriptOutcome(ev))
                return go(chart().checkStartConditions);
            return OMTakeResult::NotConsumed;
        }
    };

    // The entry only sends the check. The good result is handled by checkCondition and the bad one
    // by moving, so this state needs no handler.
    class CUpperShaftControlSWC_checkStartConditions : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().checkStartConditions(); }
    };

    // The running state. Entering it sends the move, and later changes send a further move without
    // leaving the state. The way it is left decides how the shaft stops and whether it may return
    // to speed.
    class CUpperShaftControlSWC_speed : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().moveAtSpeed(1); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toMSSChange_Event:
                o().moveAtSpeed(1);
                return OMTakeResult::Consumed;
            case toChangeMaxSpeed_Event:
                o().moveAtSpeed(0);
                return OMTakeResult::Consumed;
            case toPARSewSpeedLimit_Event:
                o().moveAtUncappedSpeed();
                return OMTakeResult::Consumed;
            case toConditionsFailed_Event:
                // With the flag set, a failed condition moves the shaft to the big window; without
                // it, the shaft runs on to the chosen stop position as for an ordinary stop.
                if (o().mStopImmediateAtConditionFailed)
                    return go(chart().posCondFailed);
                return go(chart().posSWC);
            // A stop request goes to posMSS, from where a changed request can return to speed. A
            // stop by the program goes to posSWC, which offers no such return.
            case toMSSStop_Event:
                return go(chart().posMSS);
            case toStop_Event:
                return go(chart().posSWC);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Positions the shaft after a stop by the program or a failed condition. The stop result is
    // left to moving, which goes to stop and thereby answers through stopZero.
    class CUpperShaftControlSWC_posSWC : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().moveToStopPosition(false); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toConditionsFailed_Event && o().mStopImmediateAtConditionFailed)
                return go(chart().posCondFailed);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlSWC_posMSS : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().moveToStopPosition(true); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The request has changed while the shaft was still positioning, so the stop is given
            // up; entering speed sends a new move.
            if (ev.getId() == toMSSChange_Event)
                return go(chart().speed);
            if (ev.getId() == toConditionsFailed_Event && o().mStopImmediateAtConditionFailed)
                return go(chart().posCondFailed);
            // Has to be taken here: left to moving, the result would lead to stopZero and its
            // different answer.
            if (ev.getId() == toUMSResultStop_Event)
                return go(chart().stopNoZero, [this] { o().answerStopNozero(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlSWC_posCondFailed : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().moveToBigWindow(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Swallowed because the failure is already being dealt with. Passed on, a second one
            // would make moving go to stop before the shaft has reached the window.
            if (ev.getId() == toConditionsFailed_Event)
                return OMTakeResult::Consumed;
            // After a soft-stop result the shaft rests for 500 ms in waitCond, and posCond then
            // moves the needle up slowly. A plain stop result goes to stop through moving.
            if (ev.getId() == toUMSResultSoftStop_Event)
                return go(chart().waitCond);
            return OMTakeResult::NotConsumed;
        }
    };

    // A failed condition or a stop result during the wait is still handled by moving and ends in
    // stop, in which case the slow move is not sent.
    class CUpperShaftControlSWC_waitCond : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        unsigned timeoutMs() const override { return kWaitMs; }
        OMTakeResult onTimeout() override { return go(chart().posCond); }
    };

    class CUpperShaftControlSWC_posCond : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().moveToNeedleUpSlow(); }
    };

    class CUpperShaftControlSWC_Kickback : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().switchLedsOff(); }
        // The path with the needle already up never asserts these conditions; withdrawing them on
        // every exit covers both paths.
        void exitAction() override { o().ignoreKickbackConditions(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toConditionsFailed_Event)
                return go(chart().stop, [this] { o().moveToBigWindow(); });
            // A held kickback request keeps the kickback going.
            if (ev.getId() == toUMSResultStop_Event
                && !(MSSI::CMsgMSSSet::getLastState() == MSSI::eMSSKickback && MSSI::CMsgMSSSet::getLastValue() == 1))
                return go(chart().stop);
            return OMTakeResult::NotConsumed;
        }
    };

    // Finds out where the needle is before the kickback. With the needle up, the move is sent at
    // once; with it down, the script and the kickback conditions come first.
    class CUpperShaftControlSWC_waitPos : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().getKickbackCheck()->startObserving(&o()); }
        // Observation lasts only as long as this state, so later position reports can't reach the
        // states that follow.
        void exitAction() override { o().getKickbackCheck()->stopObserving(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toKickBackNeedleUp_Event)
                return go(chart().runkickback, [this] { o().moveKickback(); });
            if (ev.getId() == toKickBackNeedleDown_Event)
                return go(chart().kbConditions);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlSWC_kbConditions : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Same scheme as for the start: the inner state marked as initial is used only if no
        // kickback script was started.
        void enterDefault() override
        {
            enterState();
            if (o().runStartKickbackScript())
                chart().kbConditionsRunScript.enterDefault();
            else
                chart().checkKickbackConditions.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The conditions are asserted before the move, so that they are already watched when
            // the shaft begins to turn.
            if (ev.getId() == toConditionsOk_Event)
                return go(chart().runkickback, [this] {
                    o().assertKickbackConditions();
                    o().moveKickback();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlSWC_kbConditions_runScript : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isScriptOutcome(ev))
                return go(chart().checkKickbackConditions);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlSWC_checkKickbackConditions : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().checkKickbackConditions(); }
    };

    class CUpperShaftControlSWC_runkickback : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().switchLedsOff(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The null event is raised by the framework on a state that has such a transition, not
            // by a request. This state is therefore passed through at once, and the waiting
            // happens in waitEnd.
            if (ev.getId() == OMNullEventId)
                return go(chart().waitEnd);
            return OMTakeResult::NotConsumed;
        }
    };

    // Ends the kickback after 500 ms if nothing has done so before. A stop result or a failed
    // condition during this time is handled by the surrounding Kickback state.
    class CUpperShaftControlSWC_waitEnd : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        unsigned timeoutMs() const override { return kWaitMs; }
        OMTakeResult onTimeout() override
        {
            return go(chart().stop, [this] {
                o().answerStop();
                o().showStartButtonLeds();
            });
        }
    };

    // Lies beside moving, so reaching it has already withdrawn the run conditions. Only the stop
    // result leads on; start requests are not accepted until then.
    class CUpperShaftControlSWC_controlLost : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toUMSResultStop_Event)
                return go(chart().stop);
            return OMTakeResult::NotConsumed;
        }
    };

    // The states are built in this order and each takes a reference to its parent, so a parent has
    // to be declared before its inner states.
    CUpperShaftControlSWC_ROOT root { *this };
    CUpperShaftControlSWC_Init init { *this, root, "Init", OMInitial };
    NamedLeaf mssFailed { *this, root, "MSSFailed" };
    CUpperShaftControlSWC_active active { *this, root, "active" };
    CUpperShaftControlSWC_stop stop { *this, active, "stop", OMInitial };
    CUpperShaftControlSWC_stopZero stopZero { *this, stop, "stopZero", OMInitial };
    NamedLeaf stopNoZero { *this, stop, "stopNoZero" };
    CUpperShaftControlSWC_moving moving { *this, active, "moving" };
    CUpperShaftControlSWC_checkCondition checkCondition { *this, moving, "checkCondition", OMInitial };
    CUpperShaftControlSWC_runScript runScript { *this, checkCondition, "runScript" };
    CUpperShaftControlSWC_checkStartConditions checkStartConditions { *this, checkCondition, "checkStartConditions",
        OMInitial };
    CUpperShaftControlSWC_speed speed { *this, moving, "speed" };
    CUpperShaftControlSWC_posSWC posSWC { *this, moving, "posSWC" };
    CUpperShaftControlSWC_posMSS posMSS { *this, moving, "posMSS" };
    CUpperShaftControlSWC_posCondFailed posCondFailed { *this, moving, "posCondFailed" };
    CUpperShaftControlSWC_waitCond waitCond { *this, moving, "waitCond" };
    CUpperShaftControlSWC_posCond posCond { *this, moving, "posCond" };
    CUpperShaftControlSWC_Kickback kickback { *this, active, "Kickback" };
    CUpperShaftControlSWC_waitPos waitPos { *this, kickback, "waitPos", OMInitial };
    CUpperShaftControlSWC_kbConditions kbConditions { *this, kickback, "kbConditions" };
    CUpperShaftControlSWC_kbConditions_runScript kbConditionsRunScript { *this, kbConditions,
        "kbConditions_runScript" };
    CUpperShaftControlSWC_checkKickbackConditions checkKickbackConditions { *this, kbConditions,
        "checkKickbackConditions", OMInitial };
    CUpperShaftControlSWC_runkickback runkickback { *this, kickback, "runkickback" };
    CUpperShaftControlSWC_waitEnd waitEnd { *this, kickback, "waitEnd" };
    CUpperShaftControlSWC_controlLost controlLost { *this, active, "controlLost" };
};

// Passes its own source position on, so that a failed check of the context is reported for the
// constructor that was really used. A derived class can hand in its own position in the same way.
CUpperShaftControlSWC::CUpperShaftControlSWC(OMThread* context)
    : CUpperShaftControlSWC(context, ZEL_SOURCE_NAME, __LINE__)
{
}

CUpperShaftControlSWC::CUpperShaftControlSWC(OMThread* context, const char* source, std::int32_t line)
    : OMReactive(context)
    , CUpperShaftControl(context)
{
    // The control needs a thread of its own: neither null nor the default thread is accepted as
    // context.
    if (context == nullptr || context == OMThread::defaultThread())
        OSSI::assertFailed(source, line);
    // Only builds the chart. startBehavior must be called by whoever creates the control, once the
    // derived parts exist too.
    mChart.make(*this);
    createKickbackCheck();
    createMachineStateObserver();
    loadStartScript();
    loadStopScript();
    loadStartKickbackScript();
    mFading.cancel(USCI::kNoSpeedLimit);
}

CUpperShaftControlSWC::~CUpperShaftControlSWC() = default;

// The event lives on the stack and is handled before the function returns, so nothing may keep a
// reference to it. The caller finds the chart already in its new state.
void CUpperShaftControlSWC::dispatch(int id)
{
    OMEvent ev(id, this);
    dispatchNow(ev);
}

// The limit is stored before the event is sent, because speed sends its new move during the call.
// Outside speed the chart has no transition for the event, and the value stays for later.
void CUpperShaftControlSWC::cancelFading()
{
    mEffectiveSpeedLimit = mFading.cancel(mRequestedMaxSpeed);
    toChangeMaxSpeed();
}

// Takes effect in stop, where the event begins a run. To change a run in progress to the fading
// speed, applyFadingSpeed sends the speed change instead.
void CUpperShaftControlSWC::startFading()
{
    mEffectiveSpeedLimit = mFading.start(mFadingSpeed);
    dispatch(toStartFading_Event);
}

void CUpperShaftControlSWC::applyFadingSpeed()
{
    mEffectiveSpeedLimit = mFading.start(mFadingSpeed);
    toChangeMaxSpeed();
}

// The window is set first, because toStop can send the positioning move before it returns. The
// argument makes no difference here: sewing has no separate soft stop.
void CUpperShaftControlSWC::stopNeedleDown(bool)
{
    setStopWindow(kNeedleStopBottom);
    toStop();
}

// Takes the window from readStopWindow instead of forcing the needle up or down; as above, this
// has to happen before the stop.
void CUpperShaftControlSWC::stopAtStopPosition(bool)
{
    readStopWindow();
    toStop();
}

void CUpperShaftControlSWC::stopNeedleUp(bool)
{
    setStopWindow(kNeedleStopTop);
    toStop();
}

void CUpperShaftControlSWC::onKickbackPosition(bool inWindow)
{
    dispatch(inWindow ? toKickBackNeedleUp_Event : toKickBackNeedleDown_Event);
}

void CUpperShaftControlSWC::setSpeedLimit(std::uint32_t limit)
{
    mEffectiveSpeedLimit = mFading.setLimit(limit);
    toChangeMaxSpeed();
}

// Lowers the requested speed to the smaller of two optional caps: 1000 with caps of 800 and 600
// gives 600. A cap without a usable value is left out. Negative values become 0 before the
// conversion, since -1 as an unsigned number would be 4294967295 and cap nothing.
std::uint32_t CUpperShaftControlSWC::getSpeed()
{
    std::uint32_t speed = CUpperShaftControl::getSpeed();
    std::int32_t cap = 0;
    if (PARI::getIntParameterValue(PARI::SEW_MAX_SPEED, cap))
        speed = std::min(speed, static_cast<std::uint32_t>(std::max(cap, 0)));
    if (PARI::getIntParameterValue(PARI::ZEL_PRESSER_FOOT_SPEED_MAX, cap))
        speed = std::min(speed, static_cast<std::uint32_t>(std::max(cap, 0)));
    return speed;
}

// The lower of the two limits counts: 900 and 750 give 750, and one alone is enough. With neither,
// the result is kNoSpeedLimit after an error trace. A negative limit becomes 0, not a huge
// unsigned number.
std::uint32_t CUpperShaftControlSWC::getMaxSpeed()
{
    std::int32_t sewLimit = 0;
    std::int32_t machineLimit = 0;
    const bool hasSew = PARI::getIntParameterValue(PARI::SEW_SPEED_LIMIT, sewLimit);
    const bool hasMachine = PARI::getIntParameterValue(PARI::ZEL_SPEED_LIMIT, machineLimit);
    // The limits are parameters anyone on the bus may publish, with no
    // value or one of another kind: reported, never asserted.
    if (!hasSew && !hasMachine)
        traceError("CUpperShaftControlSWC::getMaxSpeed()  none of SEW_SPEED_LIMIT, ZEL_SPEED_LIMIT has a value");
    std::uint32_t limit = USCI::kNoSpeedLimit;
    if (hasSew)
        limit = std::min(limit, static_cast<std::uint32_t>(std::max(sewLimit, 0)));
    if (hasMachine)
        limit = std::min(limit, static_cast<std::uint32_t>(std::max(machineLimit, 0)));
    return limit;
}

void CUpperShaftControlSWC::answerActivated() { answer(MSSI::eMSSActivateUB); }

// The flag stays false if the parameter has no usable value, so the first toggle then requests
// true.
void CUpperShaftControlSWC::onMessage(const MSSI::CMsgMSSToggleStopPosition&)
{
    bool up = false;
    PARI::getBoolParameterValue(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, up);
    requestStopPosition(!up);
}

void CUpperShaftControlSWC::moveAtUncappedSpeed() { sendMove("", 1, 1, unlimitedSpeed()); }

// These references let a derived class attach states of its own to the chart; they are valid only
// as long as the chart exists.
OMState& CUpperShaftControlSWC::getActiveStateObject() const { return mChart->active; }
OMState& CUpperShaftControlSWC::getStopStateObject() const { return mChart->stop; }
// The event ids are local to this source file, so derived charts can't compare them directly and
// ask here instead. A new input needs an entry in EInput and a case below.
bool CUpperShaftControlSWC::isInput(const OMEvent& ev, EInput input)
{
    switch (input) {
    case EInput::Start:
        return ev.getId() == toMSSStart_Event;
    case EInput::Stop:
        return ev.getId() == toMSSStop_Event;
    case EInput::Kickback:
        return ev.getId() == toMSSKickback_Event;
    case EInput::ResultStop:
        return ev.getId() == toUMSResultStop_Event;
    case EInput::ConditionsFailed:
        return ev.getId() == toConditionsFailed_Event;
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets the
    // compiler warn about an input that was not handled.
    return false;
}

void CUpperShaftControlSWC::toPARSewSpeedLimit() { dispatch(toPARSewSpeedLimit_Event); }

void CUpperShaftControlSWC::toChangeMaxSpeed() { dispatch(toChangeMaxSpeed_Event); }
void CUpperShaftControlSWC::toConditionsFailed() { dispatch(toConditionsFailed_Event); }
void CUpperShaftControlSWC::toConditionsOk() { dispatch(toConditionsOk_Event); }
void CUpperShaftControlSWC::toDisableStart() { dispatch(toDisableStart_Event); }
void CUpperShaftControlSWC::toEnableStart() { dispatch(toEnableStart_Event); }
void CUpperShaftControlSWC::toMSSAbort() { dispatch(toMSSAbort_Event); }
void CUpperShaftControlSWC::toMSSChange() { dispatch(toMSSChange_Event); }
void CUpperShaftControlSWC::toMSSKickback() { dispatch(toMSSKickback_Event); }
void CUpperShaftControlSWC::toMSSKickbackEnd() { dispatch(toMSSKickbackEnd_Event); }
void CUpperShaftControlSWC::toMSSStart() { dispatch(toMSSStart_Event); }
void CUpperShaftControlSWC::toMSSStop() { dispatch(toMSSStop_Event); }
void CUpperShaftControlSWC::toMSSStopNozero() { dispatch(toMSSStopNozero_Event); }
void CUpperShaftControlSWC::toPresserFootIsDown() { dispatch(toPresserFootIsDown_Event); }
void CUpperShaftControlSWC::toPresserFootIsUp() { dispatch(toPresserFootIsUp_Event); }
void CUpperShaftControlSWC::toScriptFailed() { dispatch(toScriptFailed_Event); }
void CUpperShaftControlSWC::toScriptOk() { dispatch(toScriptOk_Event); }
void CUpperShaftControlSWC::toStartAccept() { dispatch(toStartAccept_Event); }
void CUpperShaftControlSWC::toStop() { dispatch(toStop_Event); }
void CUpperShaftControlSWC::toUMSControlLost() { dispatch(toUMSControlLost_Event); }
void CUpperShaftControlSWC::toUMSResultSoftStop() { dispatch(toUMSResultSoftStop_Event); }
void CUpperShaftControlSWC::toUMSResultStart() { dispatch(toUMSResultStart_Event); }
void CUpperShaftControlSWC::toUMSResultStop() { dispatch(toUMSResultStop_Event); }

const char* CUpperShaftControlSWC::getActiveState() const
{
    // Outer states first, so that the innermost active one wins.
    const Chart& c = *mChart;
    // With runScript active, the states active, moving and checkCondition are active too, and the
    // last match gives "runScript". A new state must therefore be listed after its parent.
    return innermostActiveName(c.init, c.mssFailed, c.active, c.stop, c.moving, c.kickback, c.controlLost, c.stopZero,
        c.stopNoZero, c.checkCondition, c.speed, c.posSWC, c.posMSS, c.posCondFailed, c.waitCond, c.posCond, c.waitPos,
        c.kbConditions, c.runkickback, c.waitEnd, c.runScript, c.checkStartConditions, c.kbConditionsRunScript,
        c.checkKickbackConditions);
}

} // namespace USC

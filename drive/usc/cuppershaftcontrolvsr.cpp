/*
 * Runs the upper shaft through a state chart in which the foot component drives the sewing and
 * this control only sends it start and stop commands. Incoming messages and condition, script and
 * position callbacks become events through dispatch(), and the chart's transitions send commands,
 * motions and answers. Sewing ends on the foot component's answer to the latest command, while
 * kickback and fading end on motion results. The request Ids kept in the object decide which
 * answers count, so they must be current before a late answer arrives.
 */
#include "drive/usc/cuppershaftcontrolvsr.h"

#include "drive/usc/usctrace.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <string>

namespace USC {

namespace {

    // The last four events have no method of the same name: the sew result, onKickbackPosition()
    // and startFading() dispatch them directly. The others are each dispatched by the method they
    // are named after.
    enum EVsrEvent {
        toConditionsFailed_Event = 1,
        toConditionsOk_Event,
        toMSSAbort_Event,
        toMSSKickback_Event,
        toMSSKickbackEnd_Event,
        toMSSStart_Event,
        toMSSStop_Event,
        toScriptFailed_Event,
        toScriptOk_Event,
        toStop_Event,
        toUMSResultStop_Event,
        toASLStop_Event,
        toKickBackNeedleDown_Event,
        toKickBackNeedleUp_Event,
        toStartFading_Event,
    };

    constexpr unsigned kWaitEndMs = 500;
    // A failed motion that another motion replaced.
    constexpr std::int32_t kReasonReplaced = 3;
    // A stopped result with this reason neither tells the observer to stop nor ends a kickback or
    // fading in the chart.
    constexpr std::int32_t kReasonSoftStop = 5;
    // The machine model whose observer also stops on a replaced motion.
    constexpr std::int32_t kModelStopsOnReplaced = 9;
    // The foot component's answer that it has stopped.
    constexpr std::int32_t kSewStopped = 1;

    // Success and failure count alike here, so a failed script does not block the condition check
    // that follows it.
    bool isScriptOutcome(const OMEvent& ev)
    {
        return ev.getId() == toScriptFailed_Event || ev.getId() == toScriptOk_Event;
    }

} // namespace

// See the class comment for the hierarchy; waitEnd lasts 500 ms.
struct CUpperShaftControlVSR::Chart : OMChart<CUpperShaftControlVSR, Chart> {
    using OMChart::OMChart;

    class CUpperShaftControlVSR_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Reports the activation, then waits for the first stop request, which opens active and its
    // initial state stop. An abort leads to MSSFailed, which has no transitions, so the chart
    // stays there.
    class CUpperShaftControlVSR_Init : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().answerActivated(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toMSSAbort_Event)
                return go(chart().mssFailed, [] { traceWarning("could not start MSS"); });
            if (ev.getId() == toMSSStop_Event)
                return go(chart().active, [this] { o().answerStop(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlVSR_stop : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().showStartButtonLeds(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The start is answered before the conditions have been checked. If they fail, the
            // handler of moving answers a stop, which takes the start back.
            if (ev.getId() == toMSSStart_Event)
                return go(chart().moving, [this] { o().answerStartFC(); });
            // A fading that ends from run goes straight to stop and so misses the exit action of
            // pos, which ignores the run conditions. Ignoring them here lets the next fading begin
            // its own check without those of the last one.
            if (ev.getId() == toStartFading_Event)
                return go(chart().fading, [this] { o().ignoreRunConditions(); });
            if (ev.getId() == toMSSKickback_Event)
                return go(chart().kickback);
            return OMTakeResult::NotConsumed;
        }
    };

    // Covers a sewing run from the start request to the foot component's stop. Inner states see an
    // event first, so failed conditions reach this handler from waitCondition, posSWC or posMSS,
    // but not from speed, which first sends a stop command. A stop answered by the foot component
    // ends the run even from speed.
    class CUpperShaftControlVSR_moving : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().switchLedsOff(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toConditionsFailed_Event || ev.getId() == toASLStop_Event)
                return go(chart().stop, [this] {
                    o().answerStop();
                    o().ignoreRunConditions();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlVSR_waitCondition : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Replaces the default entry: the state itself must be entered before its child, and
        // runStartScript() picks that child. True means a script is running and its outcome must
        // be awaited; false goes directly to the check, which is also the child marked OMInitial.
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
            // No sew command has gone out yet and the run conditions are not yet asserted, so the
            // chart can return to stop at once without waiting for the foot component.
            if (ev.getId() == toMSSStop_Event || ev.getId() == toStop_Event)
                return go(chart().stop, [this] { o().answerStop(); });
            // From here on the run conditions are asserted, and the ways from speed, posSWC and
            // posMSS to stop all pass the handler of moving, which ignores them again. A new
            // direct transition to stop would have to do the same.
            if (ev.getId() == toConditionsOk_Event)
                return go(chart().speed, [this] {
                    o().assertRunConditions();
                    o().sendSewStart();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    // Goes on with the check whatever the script's outcome.
    class CUpperShaftControlVSR_scriptStep : public NamedLeaf {
    public:
        // The next state is passed as a lookup, not as a reference, because it is declared after
        // the step in Chart and is not yet constructed when the step is. It is resolved when the
        // script's outcome arrives.
        CUpperShaftControlVSR_scriptStep(Chart& chart, OMState& parent, const char* name, Later next)
            : NamedLeaf(chart, parent, name)
            , mNext(next)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isScriptOutcome(ev))
                return go(mNext(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        Later mNext;
    };

    // Used both for sewing and for fading. It handles no event itself: the outcome comes as
    // toConditionsOk or toConditionsFailed and is taken by the enclosing states, which decide
    // where to go.
    class CUpperShaftControlVSR_checkStartConditions : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().checkStartConditions(); }
    };

    // Each way out sends a stop command first and then waits in a positioning state for the
    // answer. Failed conditions ask for the needle up, the other two stops send the plain stop
    // command.
    class CUpperShaftControlVSR_speed : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toConditionsFailed_Event:
                return go(chart().posSWC, [this] { o().sendSew(ASLI::CMsgASLSew::eStopNeedleUp); });
            case toMSSStop_Event:
                // The requester gets its answer now, not when the shaft stands. posMSS differs
                // from posSWC in that a new start is accepted while the stop is still under way.
                return go(chart().posMSS, [this] {
                    o().sendSew(ASLI::CMsgASLSew::eStop);
                    o().answerStop();
                });
            case toStop_Event:
                return go(chart().posSWC, [this] { o().sendSew(ASLI::CMsgASLSew::eStop); });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CUpperShaftControlVSR_posMSS : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Resumes without a new condition check, since the run conditions are still asserted.
            // The new command also gets a new Id: if the stop was request 5 and this start is 6, a
            // late stopped answer for 5 no longer ends the run.
            if (ev.getId() == toMSSStart_Event)
                return go(chart().speed, [this] {
                    o().answerStartFC();
                    o().sendSewStart();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    // Encloses the whole kickback. Failed conditions or the end of the motion lead to stop from
    // any inner state that does not take the event itself, waitEnd included.
    class CUpperShaftControlVSR_kickback : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().updateStartLeds(); }
        // Also runs when the kickback went directly from waitPos to runKickback, where the
        // kickback conditions were never asserted.
        void exitAction() override { o().ignoreKickbackConditions(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toConditionsFailed_Event || ev.getId() == toUMSResultStop_Event)
                return go(chart().stop, [this] { o().answerStop(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // The position check observes only while this state is active; the exit action ends it before
    // the motion or the condition check goes on. The kickback check must therefore exist before
    // the chart gets here.
    class CUpperShaftControlVSR_waitPos : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().getKickbackCheck()->startObserving(&o()); }
        void exitAction() override { o().getKickbackCheck()->stopObserving(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Inside the window the motion starts at once, without script or condition check.
            // Outside it, kbCondition has to pass first.
            if (ev.getId() == toKickBackNeedleUp_Event)
                return go(chart().runKickback, [this] { o().moveKickback(); });
            if (ev.getId() == toKickBackNeedleDown_Event)
                return go(chart().kbCondition);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlVSR_kbCondition : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Same choice as in waitCondition, but with the kickback script and the kickback
        // conditions.
        void enterDefault() override
        {
            enterState();
            if (o().runStartKickbackScript())
                chart().kbConditionRunScript.enterDefault();
            else
                chart().checkCondition.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toConditionsOk_Event)
                return go(chart().runKickback, [this] {
                    o().assertKickbackConditions();
                    o().moveKickback();
                });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlVSR_checkCondition : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().checkKickbackConditions(); }
    };

    class CUpperShaftControlVSR_runKickback : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toMSSKickbackEnd_Event)
                return go(chart().waitEnd);
            return OMTakeResult::NotConsumed;
        }
    };

    // Delays the stop answer after the kickback has ended. The 500 ms are an upper bound: failed
    // conditions or a motion result taken by kickback lead to stop earlier.
    class CUpperShaftControlVSR_waitEnd : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        unsigned timeoutMs() const override { return kWaitEndMs; }
        OMTakeResult onTimeout() override
        {
            return go(chart().stop, [this] {
                o().answerStop();
                o().showStartButtonLeds();
            });
        }
    };

    // Entering fading gives no start answer, and failed conditions accordingly return to stop
    // without a stop answer. The end of the motion or a stop does answer. In run, failed
    // conditions and a stop are taken by run itself and lead to pos first.
    class CUpperShaftControlVSR_fading : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().updateStartLeds(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toConditionsFailed_Event)
                return go(chart().stop);
            if (ev.getId() == toUMSResultStop_Event || ev.getId() == toStop_Event)
                return go(chart().stop, [this] { o().answerStop(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlVSR_waitConditon : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void enterDefault() override
        {
            enterState();
            if (o().runStartScript())
                chart().waitConditonRunScript.enterDefault();
            else
                chart().waitConditonCheckStartConditions.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toConditionsOk_Event)
                return go(chart().run);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlVSR_run : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // The conditions are asserted before the motion is sent, so that they already hold for its
        // whole duration. They stay asserted into pos and are ignored when pos is left.
        void entryAction() override
        {
            o().assertRunConditions();
            o().sendMove("", 1, 1, o().mFadingSpeed);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toConditionsFailed_Event || ev.getId() == toStop_Event)
                return go(chart().pos);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlVSR_pos : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Replaces the running motion by one to the needle stop. If the replaced motion is
        // reported as failed with reason 3, the chart gets no event, so pos keeps waiting for the
        // end of its own motion.
        void entryAction() override { o().sendMove(kNeedleStopTop, 1, 0, o().mFadingSpeed); }
        void exitAction() override { o().ignoreRunConditions(); }
    };

    // Members are constructed in this order and each state takes its parent, so a parent must
    // stand before its children. OMInitial marks the child entered by default, unless the parent
    // overrides enterDefault().
    CUpperShaftControlVSR_ROOT root { *this };
    CUpperShaftControlVSR_Init init { *this, root, "Init", OMInitial };
    NamedLeaf mssFailed { *this, root, "MSSFailed" };
    NamedComposite active { *this, root, "active" };
    CUpperShaftControlVSR_stop stop { *this, active, "stop", OMInitial };
    CUpperShaftControlVSR_moving moving { *this, active, "moving" };
    CUpperShaftControlVSR_waitCondition waitCondition { *this, moving, "waitCondition", OMInitial };
    CUpperShaftControlVSR_scriptStep runScript { *this, waitCondition, "runScript",
        later<&Chart::checkStartConditions> };
    CUpperShaftControlVSR_checkStartConditions checkStartConditions { *this, waitCondition, "checkStartConditions",
        OMInitial };
    CUpperShaftControlVSR_speed speed { *this, moving, "speed" };
    // Needs no class of its own: the handler of moving takes the stopped answer or failed
    // conditions. A new start request is not taken here, unlike in posMSS.
    NamedLeaf posSWC { *this, moving, "posSWC" };
    CUpperShaftControlVSR_posMSS posMSS { *this, moving, "posMSS" };
    CUpperShaftControlVSR_kickback kickback { *this, active, "kickback" };
    CUpperShaftControlVSR_waitPos waitPos { *this, kickback, "waitPos", OMInitial };
    CUpperShaftControlVSR_kbCondition kbCondition { *this, kickback, "kbCondition" };
    CUpperShaftControlVSR_scriptStep kbConditionRunScript { *this, kbCondition, "kbCondition_runScript",
        later<&Chart::checkCondition> };
    CUpperShaftControlVSR_checkCondition checkCondition { *this, kbCondition, "checkCondition", OMInitial };
    CUpperShaftControlVSR_runKickback runKickback { *this, kickback, "runKickback" };
    CUpperShaftControlVSR_waitEnd waitEnd { *this, kickback, "waitEnd" };
    CUpperShaftControlVSR_fading fading { *this, active, "fading" };
    CUpperShaftControlVSR_waitConditon waitConditon { *this, fading, "waitConditon", OMInitial };
    CUpperShaftControlVSR_scriptStep waitConditonRunScript { *this, waitConditon, "waitConditon_runScript",
        later<&Chart::waitConditonCheckStartConditions> };
    CUpperShaftControlVSR_checkStartConditions waitConditonCheckStartConditions { *this, waitConditon,
        "waitConditon_checkStartConditions", OMInitial };
    CUpperShaftControlVSR_run run { *this, fading, "run" };
    CUpperShaftControlVSR_pos pos { *this, fading, "pos" };
};

// The behaviour starts last because the chart's states use what is set up before it: the chart
// itself, the kickback check and the scripts. A context is required and must not be the
// framework's default thread.
CUpperShaftControlVSR::CUpperShaftControlVSR(OMThread* context)
    : OMReactive(context)
    , CUpperShaftControl(context)
{
    ZEL_ASSERT(context != nullptr && context != OMThread::defaultThread());
    mChart.make(*this);
    createKickbackCheck();
    createMachineStateObserver();
    loadStartScript();
    loadStartKickbackScript();
    startBehavior();
}

CUpperShaftControlVSR::~CUpperShaftControlVSR() = default;

// The event lives on the stack, so it must be finished with when dispatchNow() returns and must
// not be kept.
void CUpperShaftControlVSR::dispatch(int id)
{
    OMEvent ev(id, this);
    dispatchNow(ev);
}

// Reads the kind of the latest start request when the command is sent, not when the request came.
// A start that arrives during the condition check therefore still decides between the two
// commands.
void CUpperShaftControlVSR::sendSewStart()
{
    sendSew(mStartByFootControl ? ASLI::CMsgASLSew::eStart : ASLI::CMsgASLSew::eStartSwitchOff);
}

// Keeps only the Id of the latest command, so answers to earlier ones lose their effect.
void CUpperShaftControlVSR::sendSew(std::int32_t command)
{
    mSewRequestId = static_cast<std::int32_t>(mSewSender.send(command));
}

void CUpperShaftControlVSR::startFading() { dispatch(toStartFading_Event); }

void CUpperShaftControlVSR::onKickbackPosition(bool inWindow)
{
    dispatch(inWindow ? toKickBackNeedleUp_Event : toKickBackNeedleDown_Event);
}

void CUpperShaftControlVSR::answerActivated() { answer(MSSI::eMSSActivateUB); }

void CUpperShaftControlVSR::onMessage(const MSSI::CMsgMSSSet& message)
{
    // The request is stored before the switch because the events below can send answers during the
    // dispatch.
    mRequestId = static_cast<std::int32_t>(message.getSequenceNumber());
    mRequestState = message.mState;
    mRequestValue = message.mValue;
    switch (message.mState) {
    case MSSI::eMSSStop:
        toMSSStop();
        break;
    case MSSI::eMSSStartFC:
        mStartByFootControl = true;
        toMSSStart();
        break;
    case MSSI::eMSSStartSU:
        mStartByFootControl = false;
        toMSSStart();
        break;
    case MSSI::eMSSKickback:
        toMSSKickback();
        break;
    default:
        // The foot component sets the speed; nothing else is asked here.
        break;
    }
}

// With 7 as the latest request, Id 8 or result 2 is logged and dropped, Id 6 is valid but has no
// effect, and Id 7 with result 1 ends the run. Result 0 passes the check and changes nothing.
void CUpperShaftControlVSR::onMessage(const ASLI::CMsgASLSewResult& message)
{
    // An Id never sent or a result the foot component does not give comes
    // from outside.
    if (message.mId > mSewRequestId || message.mId < 0 || message.mResult < 0 || message.mResult > kSewStopped) {
        traceError("CMsgASLSewResult ignored: Id " + std::to_string(message.mId) + " Result "
            + std::to_string(message.mResult));
        return;
    }
    // An answer to an earlier request cannot end this one.
    if (message.mId == mSewRequestId && message.mResult == kSewStopped)
        dispatch(toASLStop_Event);
}

void CUpperShaftControlVSR::onMessage(const UMSI::CMsgUMSResult& message)
{
    // The foot component's own motions drive the observer too, so the
    // started and stopped reports follow the motor whoever moves it.
    CMachineStateObserver* observer = getObserver();
    // A failed motion. With reason 3, model 9 stops the observer and other models do nothing; the
    // chart gets no event in either case. With another reason the observer is stopped once on each
    // model and the chart is told, whatever motion the Id names.
    if (message.mState == -1) {
        std::int32_t model = 0;
        const bool stopsOnReplaced
            = PARI::getIntParameterValue(PARI::ZEL_MODEL, model) && model == kModelStopsOnReplaced;
        if (stopsOnReplaced && observer)
            observer->toStop();
        if (message.mReason != kReasonReplaced) {
            if (!stopsOnReplaced && observer)
                observer->toStop();
            toUMSResultStop();
        }
    } else if (message.mState == 1) {
        if (observer)
            observer->toRun();
    } else if (message.mState == 0 && message.mReason != kReasonSoftStop) {
        if (observer)
            observer->toStop();
    }
    // Unlike the observer, the chart follows only the motion this control requested last, so the
    // end of a foot component motion does not end a kickback or fading.
    if (message.mId == mMotionRequestId && message.mState == 0 && message.mReason != kReasonSoftStop)
        toUMSResultStop();
}

// Inverts the parameter as it is read now and requests the change. The chart gets no event, so the
// state does not change.
void CUpperShaftControlVSR::onMessage(const MSSI::CMsgMSSToggleStopPosition&)
{
    bool up = false;
    PARI::getBoolParameterValue(PARI::VSR_NEEDLE_STOP_POSITION_IS_UP, up);
    requestBoolParameter(PARI::VSR_NEEDLE_STOP_POSITION_IS_UP, !up);
}

// The effect depends on the state: from waitCondition it leads to stop, from speed to posSWC with
// a stop command, from run to pos, and in stop it is ignored.
void CUpperShaftControlVSR::toConditionsFailed() { dispatch(toConditionsFailed_Event); }
void CUpperShaftControlVSR::toConditionsOk() { dispatch(toConditionsOk_Event); }
void CUpperShaftControlVSR::toMSSAbort() { dispatch(toMSSAbort_Event); }
void CUpperShaftControlVSR::toMSSKickback() { dispatch(toMSSKickback_Event); }
void CUpperShaftControlVSR::toMSSKickbackEnd() { dispatch(toMSSKickbackEnd_Event); }
void CUpperShaftControlVSR::toMSSStart() { dispatch(toMSSStart_Event); }
void CUpperShaftControlVSR::toMSSStop() { dispatch(toMSSStop_Event); }
void CUpperShaftControlVSR::toScriptFailed() { dispatch(toScriptFailed_Event); }
void CUpperShaftControlVSR::toScriptOk() { dispatch(toScriptOk_Event); }
void CUpperShaftControlVSR::toStop() { dispatch(toStop_Event); }
// Taken only within kickback and fading. During sewing it has no effect, as there the foot
// component's answer reports the stop.
void CUpperShaftControlVSR::toUMSResultStop() { dispatch(toUMSResultStop_Event); }

const char* CUpperShaftControlVSR::getActiveState() const
{
    // Outer states first, so that the innermost active one wins.
    const Chart& c = *mChart;
    // With runScript active, active, moving and waitCondition are active too, and the later entry
    // gives "runScript". A new state must be listed after its parent, or the parent's name would
    // hide it.
    return innermostActiveName(c.init, c.mssFailed, c.active, c.stop, c.moving, c.kickback, c.fading, c.waitCondition,
        c.speed, c.posSWC, c.posMSS, c.waitPos, c.kbCondition, c.runKickback, c.waitEnd, c.waitConditon, c.run, c.pos,
        c.runScript, c.checkStartConditions, c.kbConditionRunScript, c.checkCondition, c.waitConditonRunScript,
        c.waitConditonCheckStartConditions);
}

} // namespace USC

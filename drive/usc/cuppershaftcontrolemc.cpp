/*
 * Runs the upper shaft of a sewing machine as a hierarchical state machine covering start checks,
 * running, soft stop and resume, stops and kickback. The public to… methods, the disable-start
 * message and the stop and resume calls each become an event that goes to the innermost active
 * state first and then outward until a state consumes it. The states hold little data: they act on
 * the owning controller, whose start-condition field, commanded speed and stop window carry
 * information from one state to the next. Since outer states treat many leftover events as a
 * reason to stop, a leaf must consume whatever it wants to survive. The constructor builds the
 * chart before it starts the behaviour, and it needs a thread of its own rather than the default
 * one.
 */
#include "drive/usc/cuppershaftcontrolemc.h"

#include "drive/usc/usctrace.h"
#include "drive/usci/iuppershaftcontrolcb.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace USC {

namespace {

    // Ids are local to this file and run from 1 to 19, so 0 stands for no event here. They are
    // matched by name only, so their order carries no meaning.
    enum EEmcEvent {
        toChangeMaxSpeed_Event = 1,
        toConditionsFailed_Event,
        toConditionsOk_Event,
        toEnterSubmode_Event,
        toLeaveSubmode_Event,
        toMSSAbort_Event,
        toMSSChange_Event,
        toMSSKickback_Event,
        toMSSStart_Event,
        toMSSStop_Event,
        toScriptFailed_Event,
        toScriptOk_Event,
        toStop_Event,
        toUMSResultSoftStop_Event,
        toUMSResultStop_Event,
        toRecDisableStart_Event,
        toRecEnableStart_Event,
        toResumeSoftStop_Event,
        toSoftStop_Event,
    };

    constexpr const char* kEmcNeedleStopTop = "EMC_NeedleStopTop";
    constexpr unsigned kPresserFootWaitMs = 700;
    // Stitching stopped by the user.
    constexpr std::int32_t kStoppedByUser = 3;

    // Success and failure count alike for states that only need to know that a resume script has
    // ended. The start script is different: runScript treats the two outcomes separately.
    bool isScriptOutcome(const OMEvent& ev)
    {
        return ev.getId() == toScriptFailed_Event || ev.getId() == toScriptOk_Event;
    }

    bool isOneOf(const OMEvent& ev, std::initializer_list<int> ids)
    {
        return std::find(ids.begin(), ids.end(), ev.getId()) != ids.end();
    }

} // namespace

// See the class comment for the hierarchy; state_presserfootmove lasts
// 700 ms.
struct CUpperShaftControlEMC::Chart : OMChart<CUpperShaftControlEMC, Chart> {
    using OMChart::OMChart;

    class CUpperShaftControlEMC_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Waits for the drive side to settle after activation. A toMSSStop moves on into active, while
    // a toMSSAbort leads to mssFailed, a plain leaf with no handler, so the chart stays there.
    class CUpperShaftControlEMC_init : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().answerActivated(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toMSSAbort_Event)
                return go(chart().mssFailed, [] { traceWarning("could not start MSS"); });
            if (ev.getId() == toMSSStop_Event)
                return go(chart().active);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlEMC_active : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Runs when active is entered without a named substate, as from init or after its own
        // soft-stop transition. The stop answer is given here because no moving or kickback state
        // was left that would have given it.
        void enterDefault() override
        {
            enterState();
            o().answerStop();
            chart().stop.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A soft-stop result belongs to soft and to the script-waiting states, which consume
            // it further in. One that gets this far was unexpected, so it is traced as an error
            // and active is entered afresh, ending in stop. In run, for example, neither run nor
            // moving takes the event, so it arrives here.
            if (ev.getId() == toUMSResultSoftStop_Event)
                return go(*this, [] { traceError("Transition 11 Softstop at active"); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlEMC_stop : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            if (UMSI::CMsgUMSDisableStart::isStartDisabled())
                o().updateStartLeds();
            else
                o().showStartDisabledLeds();
            o().moveToBigWindow();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toRecDisableStart_Event:
                o().updateStartLeds();
                return OMTakeResult::Consumed;
            case toRecEnableStart_Event:
                o().showStartDisabledLeds();
                return OMTakeResult::Consumed;
            case toMSSStart_Event:
                // The start is answered during the transition, before any precondition has been
                // checked. A check that fails later is therefore followed by a stop answer from
                // Chart::toStop.
                return go(chart().moving, [this] { o().answerStartFC(); });
            case toMSSKickback_Event:
                return go(chart().kickback);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // The kickback sequence: start check, presser foot check with one retry, the move itself, then
    // the end check. The children consume only the results that carry the sequence forward; a
    // result they leave alone arrives here and ends it in stop.
    class CUpperShaftControlEMC_state_kickback : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // Placed in the exit action so that the stop answer goes out however the sequence ends,
        // and just once. The transitions to stop therefore must not answer again.
        void exitAction() override { o().answerStop(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isOneOf(ev, { toConditionsFailed_Event, toConditionsOk_Event, toUMSResultStop_Event }))
                return go(chart().stop);
            return OMTakeResult::NotConsumed;
        }
    };

    // A check through the borrowed start-condition field; on Ok, on a
    // failure when it has a state for it, it moves on.
    class CUpperShaftControlEMC_check : public NamedLeaf {
    public:
        CUpperShaftControlEMC_check(
            Chart& chart, OMState& parent, const char* name, const char* set, Later ok, Later failed = nullptr)
            : NamedLeaf(chart, parent, name)
            , mSet(set)
            , mOk(ok)
            , mFailed(failed)
        {
        }
        CUpperShaftControlEMC_check(
            Chart& chart, OMState& parent, const char* name, OMInitialMark mark, const char* set, Later ok)
            : NamedLeaf(chart, parent, name, mark)
            , mSet(set)
            , mOk(ok)
        {
        }
        // The borrowed set is put back on exit, so each check in a chain starts from the original
        // value. Without that, the next borrowCheck would save the previous check's set as if it
        // were the original.
        void entryAction() override { o().borrowCheck(mSet); }
        void exitAction() override { o().restoreStartCondition(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A null successor leaves the event to the parent. In startCondition a failure thus
            // climbs to kickback and ends in stop, and in presserfootUp, which has neither
            // successor, both results do.
            if (ev.getId() == toConditionsOk_Event && mOk != nullptr)
                return go(mOk(chart()));
            if (ev.getId() == toConditionsFailed_Event && mFailed != nullptr)
                return go(mFailed(chart()));
            return OMTakeResult::NotConsumed;
        }

    private:
        const char* mSet;
        // Successors are functions that look the state up when the event arrives, not references
        // taken at construction. That lets a state name one declared further down, as
        // startCondition does with presserfoot.
        Later mOk;
        Later mFailed = nullptr;
    };

    // Reached when the first PresserFootLowered check fails. After the wait, pffinal checks the
    // same set once more; it has no failure successor, so a second failure ends the kickback
    // instead of waiting again.
    class CUpperShaftControlEMC_state_presserfootmove : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        unsigned timeoutMs() const override { return kPresserFootWaitMs; }
        OMTakeResult onTimeout() override { return go(chart().pffinal); }
    };

    class CUpperShaftControlEMC_state_move : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            o().switchLedsOff();
            o().moveKickback();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Only a stop result with motion reason 0 goes on to the end check. With any other
            // reason the event is left to kickback, which goes straight to stop.
            if (ev.getId() == toUMSResultStop_Event && o().mLastMotionReason == 0)
                return go(chart().presserfootUp);
            return OMTakeResult::NotConsumed;
        }
    };

    // Covers everything from the start request to the return to stop. The events listed here are
    // the default ways out; a child that needs to do something first, such as positioning the
    // needle or waiting for a script, has to consume them itself.
    class CUpperShaftControlEMC_moving : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().switchLedsOff(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isOneOf(ev,
                    { toConditionsFailed_Event, toMSSStop_Event, toUMSResultStop_Event, toScriptFailed_Event,
                        toScriptOk_Event }))
                return chart().toStop(*this);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlEMC_waitCondition : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toSoftStop_Event)
                return go(chart().waitCondSoft);
            // Only the Ok of checkStartConditions gets this far: the precondition states use
            // theirs up, and runScript and mssStopped swallow it. The run conditions are asserted
            // on this transition, so from run onwards a failed condition means that the shaft must
            // be stopped.
            if (ev.getId() == toConditionsOk_Event)
                return go(chart().run, [this] { o().assertRunConditions(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // Chains moduleAttached, moduleReady and startPositionValid. The first two consume their own
    // Ok to step on, while startPositionValid has no handler, so its Ok arrives here and ends the
    // chain. A failure in any of the three passes through to moving, which goes to stop.
    class CUpperShaftControlEMC_checkPreConditions : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // moduleReady and startPositionValid overwrite the start-condition field without saving
        // it. This restore on leaving the group brings back the set that moduleAttached saved, and
        // checkStartConditions depends on it.
        void exitAction() override { o().restoreStartCondition(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != toConditionsOk_Event)
                return OMTakeResult::NotConsumed;
            // With no script to wait for, runStartScript returns false and the chart goes directly
            // to the final start check. Otherwise that check waits until the script reports Ok.
            if (o().runStartScript())
                return go(chart().runScript);
            return go(chart().checkStartConditions);
        }
    };

    // A pre-condition checked through the field the first one borrowed.
    class CUpperShaftControlEMC_preCondition : public NamedLeaf {
    public:
        CUpperShaftControlEMC_preCondition(Chart& chart, OMState& parent, const char* name, const char* set)
            : NamedLeaf(chart, parent, name)
            , mSet(set)
        {
        }
        void entryAction() override
        {
            // Assigned directly and not through borrowCheck, which would replace the saved
            // original set.
            o().mStartConditionSet = mSet;
            o().checkStartConditions();
        }

    private:
        const char* mSet;
    };

    class CUpperShaftControlEMC_moduleReady : public CUpperShaftControlEMC_preCondition {
    public:
        using CUpperShaftControlEMC_preCondition::CUpperShaftControlEMC_preCondition;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != toConditionsOk_Event)
                return OMTakeResult::NotConsumed;
            // The disable flag is read at this point because the messages that report it are acted
            // on only in stop, so a change during the start sequence would otherwise go unnoticed.
            // The module must be ready before the flag is looked at.
            if (UMSI::CMsgUMSDisableStart::isStartDisabled())
                return chart().toStop(*this);
            return go(chart().startPositionValid);
        }
    };

    class CUpperShaftControlEMC_runScript : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Condition results are swallowed while the script runs. An Ok would otherwise reach
            // waitCondition and start the run before the script has finished, and a failure would
            // reach moving and abandon the script.
            if (isOneOf(ev, { toConditionsFailed_Event, toConditionsOk_Event }))
                return OMTakeResult::Consumed;
            // A stop does not cut the script short. The chart moves to mssStopped and waits there
            // for the script's outcome. A script failure is not handled in this state, so it goes
            // to moving and ends in stop.
            if (isOneOf(ev, { toMSSStop_Event, toUMSResultStop_Event }))
                return go(chart().mssStopped);
            if (ev.getId() == toScriptOk_Event)
                return go(chart().checkStartConditions);
            return OMTakeResult::NotConsumed;
        }
    };

    // Holds a stop that arrived while the start script was running. The script learns of it
    // through the variable; condition and stop events are swallowed, and the script's outcome, Ok
    // or failed, then falls through to moving, which goes to stop.
    class CUpperShaftControlEMC_mssStopped : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().setStartScriptVariable("v_mssStopped", 1.0); }
        void exitAction() override { o().sendStitchingStopped(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isOneOf(ev, { toConditionsFailed_Event, toConditionsOk_Event, toMSSStop_Event, toUMSResultStop_Event }))
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlEMC_checkStartConditions : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Needs no set of its own: checkPreConditions has restored the original one on exit, and
        // that is what gets checked. The result is handled by waitCondition or moving.
        void entryAction() override { o().checkStartConditions(); }
    };

    class CUpperShaftControlEMC_run : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Sending the speed on entry also covers the ways back into run, from posMSS when the
        // speed changes during positioning and from resumeScript when its script ends.
        void entryAction() override { o().moveAtSpeed(1); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toMSSChange_Event:
            case toChangeMaxSpeed_Event:
                // A new speed or limit is sent again without leaving the state, so the entry and
                // exit actions of run and moving do not repeat.
                o().moveAtSpeed(1);
                return OMTakeResult::Consumed;
            case toMSSStop_Event:
                return go(chart().posMSS, [this] { o().moveToStopPosition(false); });
            case toSoftStop_Event:
                return go(chart().soft, [this] {
                    o().moveSoftStop();
                    o().ignoreRunConditions();
                });
            case toConditionsFailed_Event:
            // Handled here so that a failed condition does not fall through to moving, which would
            // go to stop without positioning. posEMC commands the needle position first, and the
            // stop result of that move then leads to stop.
            case toStop_Event:
                return go(chart().posEMC);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Waits for the stop move commanded on the way in. The stop result is left to moving, which
    // answers it and goes to stop; a speed change before that returns to run.
    class CUpperShaftControlEMC_posMSS : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toMSSChange_Event)
                return go(chart().run);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlEMC_posEMC : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().sendUnstoredMove(kEmcNeedleStopTop, 1, 1, o().mCommandedSpeed); }
    };

    // Entered at posSoft, which waits for the soft-stop result and then passes to softstop. The
    // run conditions are withdrawn on each entry, so the way in from waitScriptSoft, which has no
    // action of its own, is covered as well.
    class CUpperShaftControlEMC_soft : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        void entryAction() override { o().ignoreRunConditions(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The second test is made only for a resume event. If runResumeScript returns false,
            // the event stays unconsumed, moving does not take it either, and the chart remains in
            // its soft-stop state.
            if (ev.getId() == toResumeSoftStop_Event && o().runResumeScript())
                return go(chart().resumeScript, [this] { o().enableStart(); });
            if (ev.getId() == toUMSResultSoftStop_Event)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    // A state left by its events alone.
    class CUpperShaftControlEMC_step : public NamedLeaf {
    public:
        struct Row {
            // The first row with a matching id decides. A null next means consume and stay, which
            // is not the same as having no row: without a row the event goes on to soft and
            // moving.
            int event;
            Later next;
        };
        CUpperShaftControlEMC_step(
            Chart& chart, OMState& parent, const char* name, std::initializer_list<Row> rows, OMInitialMark mark = {})
            : NamedLeaf(chart, parent, name, mark)
            , mRows(rows)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            for (const Row& row : mRows)
                if (row.event == ev.getId())
                    return row.next != nullptr ? go(row.next(chart())) : OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }

    private:
        std::vector<Row> mRows;
    };

    class CUpperShaftControlEMC_softstop : public CUpperShaftControlEMC_step {
    public:
        using CUpperShaftControlEMC_step::CUpperShaftControlEMC_step;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toMSSStop_Event)
                return chart().toStop(*this);
            return CUpperShaftControlEMC_step::handleEvent(ev);
        }
    };

    // The stop result of this move is not handled here; it goes out to moving, which answers and
    // returns to stop.
    class CUpperShaftControlEMC_resumeToStop : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().sendMove(kBigWindow, 1, 0, o().mCommandedSpeed); }
    };

    // Completes a stop that came in during a submode. Start is disabled for as long as the state
    // lasts, and both exit messages go out whichever event ends it.
    class CUpperShaftControlEMC_resumeToMSSStop : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            o().sendMove(kBigWindow, 1, 0, o().mCommandedSpeed);
            o().sendDisableStart(true);
        }
        void exitAction() override
        {
            o().sendDisableStart(false);
            o().sendStitchingStopped();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isOneOf(ev, { toResumeSoftStop_Event, toStop_Event }))
                return chart().toStop(*this);
            // The move's own stop result is swallowed, unlike in resumeToStop, so the end of the
            // move does not leave this state. It takes a resume or stop event to do that.
            if (isOneOf(ev, { toMSSStart_Event, toMSSStop_Event, toUMSResultStop_Event, toUMSResultSoftStop_Event }))
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlEMC_resumeScript : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            o().switchLedsOff();
            // Entering soft withdrew the run conditions, so they have to be asserted again before
            // the shaft can run.
            o().assertRunConditions();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The script is still running, so a stop cannot be completed yet. waitStopScript first
            // waits for the outcome, which would otherwise take the chart back to run.
            if (isOneOf(ev, { toConditionsFailed_Event, toMSSStop_Event, toStop_Event, toUMSResultSoftStop_Event }))
                return go(chart().waitStopScript);
            if (isScriptOutcome(ev))
                return go(chart().run);
            if (ev.getId() == toSoftStop_Event)
                return go(chart().waitScriptSoft);
            if (ev.getId() == toConditionsOk_Event)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlEMC_waitStopScript : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void exitAction() override { o().sendUnstoredMove(kEmcNeedleStopTop, 1, 0, o().mCommandedSpeed); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isScriptOutcome(ev))
                return go(chart().scriptStopped);
            return OMTakeResult::NotConsumed;
        }
    };

    // A soft stop was requested during the resume script. If the script ends first, soft is
    // entered again; if the soft-stop result comes first, the chart goes to scriptStopped.
    class CUpperShaftControlEMC_waitScriptSoft : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isScriptOutcome(ev))
                return go(chart().soft);
            if (ev.getId() == toUMSResultSoftStop_Event)
                return go(chart().scriptStopped);
            return OMTakeResult::NotConsumed;
        }
    };

    // A soft stop was requested before the run began. A resume restarts waitCondition from its
    // first precondition, while an Ok from the check still pending leads to soft with the
    // soft-stop move, not to run.
    class CUpperShaftControlEMC_waitCondSoft : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toResumeSoftStop_Event)
                return go(chart().waitCondition, [this] { o().enableStart(); });
            if (ev.getId() == toConditionsOk_Event)
                return go(chart().soft, [this] { o().moveSoftStop(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftControlEMC_scriptStopped : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().sendUnstoredMove(kEmcNeedleStopTop, 1, 0, o().mCommandedSpeed); }
    };

    // Back to stop with the answer Stop and the run conditions withdrawn.
    OMTakeResult toStop(OMState& from)
    {
        // The source state is passed in because both moving and leaves deep inside it call this.
        // The target lies outside moving, so the exit actions on the way out still run, such as
        // restoring the start condition when moduleReady calls it.
        owner().changeState(from, stop, [this] {
            owner().answerStop();
            owner().ignoreRunConditions();
        });
        return OMTakeResult::Consumed;
    }

    using Row = CUpperShaftControlEMC_step::Row;

    // Members are constructed in declaration order and each state is given its parent, so a parent
    // must stay above its children.
    CUpperShaftControlEMC_ROOT root { *this };
    CUpperShaftControlEMC_init init { *this, root, "init", OMInitial };
    NamedLeaf mssFailed { *this, root, "MSSFailed" };
    CUpperShaftControlEMC_active active { *this, root, "active" };
    CUpperShaftControlEMC_stop stop { *this, active, "stop", OMInitial };
    CUpperShaftControlEMC_state_kickback kickback { *this, active, "state_kickback" };
    CUpperShaftControlEMC_check startCondition { *this, kickback, "state_startCondition", OMInitial,
        "EBY_KickbackStart", later<&Chart::presserfoot> };
    CUpperShaftControlEMC_check presserfoot { *this, kickback, "state_presserfoot", "PresserFootLowered",
        later<&Chart::move>, later<&Chart::presserfootmove> };
    CUpperShaftControlEMC_state_presserfootmove presserfootmove { *this, kickback, "state_presserfootmove" };
    CUpperShaftControlEMC_check pffinal { *this, kickback, "state_pffinal", "PresserFootLowered", later<&Chart::move> };
    CUpperShaftControlEMC_state_move move { *this, kickback, "state_move" };
    CUpperShaftControlEMC_check presserfootUp { *this, kickback, "state_presserfootUp", "EBY_KickbackEnd", nullptr };
    CUpperShaftControlEMC_moving moving { *this, active, "moving" };
    CUpperShaftControlEMC_waitCondition waitCondition { *this, moving, "waitCondition", OMInitial };
    CUpperShaftControlEMC_checkPreConditions checkPreConditions { *this, waitCondition, "checkPreConditions",
        OMInitial };
    CUpperShaftControlEMC_check moduleAttached { *this, checkPreConditions, "moduleAttached", OMInitial,
        "EBY_ModuleAttached", later<&Chart::moduleReady> };
    CUpperShaftControlEMC_moduleReady moduleReady { *this, checkPreConditions, "moduleReady", "EBY_ModuleReady" };
    CUpperShaftControlEMC_preCondition startPositionValid { *this, checkPreConditions, "startPositionValid",
        "EBY_ValidStitchPosition" };
    CUpperShaftControlEMC_runScript runScript { *this, waitCondition, "runScript" };
    CUpperShaftControlEMC_mssStopped mssStopped { *this, waitCondition, "mssStopped" };
    CUpperShaftControlEMC_checkStartConditions checkStartConditions { *this, waitCondition, "checkStartConditions" };
    CUpperShaftControlEMC_run run { *this, moving, "run" };
    CUpperShaftControlEMC_posMSS posMSS { *this, moving, "posMSS" };
    CUpperShaftControlEMC_posEMC posEMC { *this, moving, "posEMC" };
    CUpperShaftControlEMC_soft soft { *this, moving, "soft" };
    CUpperShaftControlEMC_step posSoft { *this, soft, "posSoft",
        { Row { toUMSResultSoftStop_Event, later<&Chart::softstop> },
            Row { toStop_Event, later<&Chart::resumeToStop> } },
        OMInitial };
    // The null row keeps a repeated soft-stop result here. Both softstop and submode can be left
    // by a stop event, but only softstop acts on it at once; a submode remembers it by changing
    // state.
    CUpperShaftControlEMC_softstop softstop { *this, soft, "softstop",
        { Row { toUMSResultSoftStop_Event, nullptr }, Row { toStop_Event, later<&Chart::resumeToStop> },
            Row { toEnterSubmode_Event, later<&Chart::submode> } } };
    // Stops are held back until the submode is left, and the state entered records which kind
    // came. For example, toMSSStop followed by toLeaveSubmode goes through stoppedMSSInSubmode to
    // resumeToMSSStop, while toStop followed by toLeaveSubmode goes through stoppedInSubmode to
    // resumeToStop.
    CUpperShaftControlEMC_step submode { *this, soft, "submode",
        { Row { toLeaveSubmode_Event, later<&Chart::softstop> },
            Row { toMSSStop_Event, later<&Chart::stoppedMSSInSubmode> },
            Row { toStop_Event, later<&Chart::stoppedInSubmode> } } };
    CUpperShaftControlEMC_step stoppedMSSInSubmode { *this, soft, "stoppedMSSInSubmode",
        { Row { toLeaveSubmode_Event, later<&Chart::resumeToMSSStop> },
            Row { toStop_Event, later<&Chart::resumeToMSSStop> } } };
    CUpperShaftControlEMC_step stoppedInSubmode { *this, soft, "stoppedInSubmode",
        { Row { toLeaveSubmode_Event, later<&Chart::resumeToStop> } } };
    CUpperShaftControlEMC_resumeToStop resumeToStop { *this, soft, "resumeToStop" };
    CUpperShaftControlEMC_resumeToMSSStop resumeToMSSStop { *this, soft, "resumeToMSSStop" };
    CUpperShaftControlEMC_resumeScript resumeScript { *this, moving, "resumeScript" };
    CUpperShaftControlEMC_waitStopScript waitStopScript { *this, moving, "waitStopScript" };
    CUpperShaftControlEMC_waitScriptSoft waitScriptSoft { *this, moving, "waitScriptSoft" };
    CUpperShaftControlEMC_waitCondSoft waitCondSoft { *this, moving, "waitCondSoft" };
    CUpperShaftControlEMC_scriptStopped scriptStopped { *this, moving, "scriptStopped" };
};

CUpperShaftControlEMC::CUpperShaftControlEMC(OMThread* context)
    : OMReactive(context)
    , CUpperShaftControl(context)
{
    ZEL_ASSERT(context != nullptr && context != OMThread::defaultThread());
    // The chart must exist before anything below can raise an event, and startBehavior comes last
    // so that the observer and both scripts are in place when init is entered.
    mChart.make(*this);
    createMachineStateObserver();
    loadStartScript();
    loadResumeScript();
    startBehavior();
}

CUpperShaftControlEMC::~CUpperShaftControlEMC() = default;

void CUpperShaftControlEMC::dispatch(int id)
{
    // The event lives on the stack, so handling must be finished with it by the time dispatchNow
    // returns.
    OMEvent ev(id, this);
    dispatchNow(ev);
}

void CUpperShaftControlEMC::borrowCheck(const char* conditionSet)
{
    // There is room for one saved set only. Calling this twice without a restore in between would
    // lose the original.
    mSavedStartCondition = mStartConditionSet;
    mStartConditionSet = conditionSet;
    checkStartConditions();
}

void CUpperShaftControlEMC::moveSoftStop()
{
    sendMove(mStopWindow, 1, 0, mPosSpeed, true);
    // Recorded so that later moves that reuse the commanded speed, such as the one in
    // resumeToStop, run at the positioning speed and not at the earlier sewing speed.
    mCommandedSpeed = mPosSpeed;
}

void CUpperShaftControlEMC::sendStitchingStopped() { mStoppedSender.send(kStoppedByUser); }

void CUpperShaftControlEMC::resumeSoftStop() { dispatch(toResumeSoftStop_Event); }

void CUpperShaftControlEMC::stopNeedleUp(bool softStop)
{
    // Set before the event is raised, because the soft-stop transition reads the stop window in
    // moveSoftStop.
    setStopWindow(kEmcNeedleStopTop);
    dispatch(softStop ? toSoftStop_Event : toStop_Event);
}

std::uint32_t CUpperShaftControlEMC::getMaxSpeed()
{
    std::optional<std::uint32_t> limit;
    for (const PARI::PARAM_ID id : { PARI::EBY_SPEED_LIMIT, PARI::ZEL_SPEED_LIMIT, PARI::ZEL_PRESSER_FOOT_SPEED_MAX }) {
        std::int32_t value = 0;
        // Parameters that cannot be read are skipped, and the smallest of the others wins. With
        // 4000 and 2500 readable and the third missing, the first is compared with UINT32_MAX and
        // gives 4000, then 2500 replaces it.
        if (PARI::getIntParameterValue(id, value))
            limit = std::min(limit.value_or(UINT32_MAX), static_cast<std::uint32_t>(value));
    }
    // The limits are parameters anyone on the bus may publish, with no
    // value or one of another kind: reported, never asserted.
    if (!limit)
        traceError("CUpperShaftControlEMC::getMaxSpeed()  none of EBY_SPEED_LIMIT, ZEL_SPEED_LIMIT, "
                   "ZEL_PRESSER_FOOT_SPEED_MAX has a value");
    return limit.value_or(USCI::kNoSpeedLimit);
}

void CUpperShaftControlEMC::notifyStarted()
{
    // Outside moving, as during a kickback, the base class handling is bypassed and only the
    // callback is told, if one is registered.
    if (mChart->moving.isActive())
        CUpperShaftControl::notifyStarted();
    else if (USCI::IUpperShaftControlCB* callback = getStartedCB())
        callback->onStarted();
}

void CUpperShaftControlEMC::moveKickback() { sendMove(kNeedleStopTop, 1, 1, mPosSpeed); }

void CUpperShaftControlEMC::answerActivated() { answer(MSSI::eMSSActivateUB); }

void CUpperShaftControlEMC::onMessage(const UMSI::CMsgUMSDisableStart& message)
{
    // Only the stop state consumes these two events. A change that arrives in another state is not
    // lost, since stop reads the flag again on entry.
    dispatch(message.mSet ? toRecDisableStart_Event : toRecEnableStart_Event);
}

void CUpperShaftControlEMC::toChangeMaxSpeed() { dispatch(toChangeMaxSpeed_Event); }
void CUpperShaftControlEMC::toConditionsFailed() { dispatch(toConditionsFailed_Event); }
void CUpperShaftControlEMC::toConditionsOk() { dispatch(toConditionsOk_Event); }
void CUpperShaftControlEMC::toEnterSubmode() { dispatch(toEnterSubmode_Event); }
void CUpperShaftControlEMC::toLeaveSubmode() { dispatch(toLeaveSubmode_Event); }
void CUpperShaftControlEMC::toMSSAbort() { dispatch(toMSSAbort_Event); }
void CUpperShaftControlEMC::toMSSChange() { dispatch(toMSSChange_Event); }
void CUpperShaftControlEMC::toMSSKickback() { dispatch(toMSSKickback_Event); }
void CUpperShaftControlEMC::toMSSStart() { dispatch(toMSSStart_Event); }
void CUpperShaftControlEMC::toMSSStop() { dispatch(toMSSStop_Event); }
void CUpperShaftControlEMC::toScriptFailed() { dispatch(toScriptFailed_Event); }
void CUpperShaftControlEMC::toScriptOk() { dispatch(toScriptOk_Event); }
// Raises an event and leaves the outcome to the active state, unlike Chart::toStop, which changes
// state directly. In run, for instance, it leads to posEMC first.
void CUpperShaftControlEMC::toStop() { dispatch(toStop_Event); }
void CUpperShaftControlEMC::toUMSResultSoftStop() { dispatch(toUMSResultSoftStop_Event); }
void CUpperShaftControlEMC::toUMSResultStop() { dispatch(toUMSResultStop_Event); }

const char* CUpperShaftControlEMC::getActiveState() const
{
    // Outer states first, so that the innermost active one wins.
    const Chart& c = *mChart;
    // A new state must be added after its parent, or the parent's name is reported in its place.
    // In softstop, for example, active, moving, soft and softstop are all active, and the last of
    // them is returned.
    return innermostActiveName(c.init, c.mssFailed, c.active, c.stop, c.kickback, c.moving, c.startCondition,
        c.presserfoot, c.presserfootmove, c.pffinal, c.move, c.presserfootUp, c.waitCondition, c.run, c.posMSS,
        c.posEMC, c.soft, c.resumeScript, c.waitStopScript, c.waitScriptSoft, c.waitCondSoft, c.scriptStopped,
        c.checkPreConditions, c.runScript, c.mssStopped, c.checkStartConditions, c.moduleAttached, c.moduleReady,
        c.startPositionValid, c.posSoft, c.softstop, c.submode, c.stoppedMSSInSubmode, c.stoppedInSubmode,
        c.resumeToStop, c.resumeToMSSStop);
}

} // namespace USC

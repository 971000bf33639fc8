/*
 * Runs one sewing job as a state chart between the main drive, whose moves it sends and whose
 * results it receives, and the foot, whose commands it adds to a runner. Requests, command
 * results, drive results and timer ticks arrive through the public methods, become posted events
 * and are handled by the active state. A run goes from the start through a loop of sensor reads to
 * the stop and ends with a report to the callback. The states share mRemaining, mResult and
 * mMainDriveBlocked. The chart's behaviour must have been started before execute() is called.
 */
#include "asl/asl/csewwithvsr.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/asltrace.h"
#include "asl/asl/asltracedstate.h"
#include "asl/asl/ccommandrunner.h"
#include "asl/asl/cgetsensordata.h"
#include "asl/asl/cstartmeasurement.h"
#include "asl/asl/cstopmeasurement.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/isercontext.h"

namespace ASL {

namespace {

    constexpr const char* kBigWindow = "USCT_BigWindow";
    constexpr const char* kNeedleStopBottom = "USC_NeedleStopBottom";
    constexpr const char* kNeedleStopTop = "USC_NeedleStopTop";
    constexpr const char* kOneShot = "ASL_OneShot";
    constexpr const char* kNoWindow = "";

    bool isResult(std::int32_t id)
    {
        return id == evASLCommandDone::kId || id == evASLCommandFailed::kId || id == evASLCommandTimeout::kId;
    }

    std::uint8_t resultOf(std::int32_t id)
    {
        if (id == evASLCommandDone::kId)
            return CSewWithVsr::eDone;
        if (id == evASLCommandFailed::kId)
            return CSewWithVsr::eFailed;
        return CSewWithVsr::eTimeout;
    }

} // namespace

// ROOT { working { sewingStartStitch { vsrSewingIdle (initial), sewingStartStitches,
//                      sewingStartStitch_stopping } (initial),
//                  vsrSewing { startingMeasurement (initial), sewingActive, sewingPassive (timer), stopping },
//                  vsrStoppingSewing { sewingSecuringStitches, waitingForStopMeasurementExecution,
//                      positioningNeedle, disablingSecurityCircuit },
//                  VSRSewingCancelled } (initial),
//        terminationPrepared }
// The completion junctions between the three phases are direct transitions:
// the whole state left is exited before the next is entered by default.
struct CSewWithVsr::Chart : OMChart<CSewWithVsr, Chart> {
    using OMChart::OMChart;

    // The null event lets a state move on right after its entry without outside input; the
    // cancelled state uses it when the drive is already blocked.
    static bool isCompletion(OMEvent& ev) { return ev.getId() == OMNullEventId; }

    class CSewWithVsr_ROOT : public Root {
    public:
        using Root::Root;
    };

    using TracedLeaf = CTracedState<Named<Leaf>>;
    using TracedComposite = CTracedState<Named<Composite>>;

    // Encloses the working states, so a terminate request they leave unconsumed takes the chart to
    // terminationPrepared from wherever the run stands, without a report to the callback.
    class CSewWithVsr_working : public TracedComposite {
    public:
        using TracedComposite::TracedComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The token goes with the event, which confirms the step.
            if (ev.getId() == evASLDoPrepareTerminate::kId)
                return go(chart().terminationPrepared);
            return OMTakeResult::NotConsumed;
        }
    };

    // Shot mode begins with one stitch and waits for its result; continuous mode starts the drive
    // and goes straight to the measurement. Securing stitches asked for beforehand are sewn as
    // start stitches in shot mode, but stay in mRemaining in continuous mode.
    class CSewWithVsr_vsrSewingIdle : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evASLDoStart::kId)
                return OMTakeResult::NotConsumed;
            if (o().mShotModeEnabled)
                return go(chart().sewingStartStitches, [this] { o().oneStartStitch(); });
            return go(chart().vsrSewing, [this] { o().moveTo(kNoWindow, true, 0, 100); });
        }
    };

    // With mRemaining 4 at the start, oneStartStitch() sews one and leaves 3; three position
    // results each sew another, down to 0, and the fourth finds none left and moves on to
    // vsrSewing.
    class CSewWithVsr_sewingStartStitches : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLMainDriveBlocked::kId:
                return go(chart().vsrSewingIdle, [this] { o().reportStopped(); });
            case evASLOnRunToPositionDone::kId:
                if (o().checkRemainingSecuringStitches())
                    return go(chart().vsrSewing, [this] { o().clearSecuringStitches(); });
                return OMTakeResult::Consumed;
            case evASLStopSewing::kId:
                return go(chart().sewingStartStitchStopping, [this] { o().positionNeedle(); });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CSewWithVsr_sewingStartStitch_stopping : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        // The transition action has already sent the needle move, so the release goes out second.
        // No measurement has run in this phase, so mResult is still eNone and the run is reported
        // as done.
        void entryAction() override
        {
            TracedLeaf::entryAction();
            o().moveTo(kBigWindow, false, 0, 100);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLMainDriveBlocked::kId:
                return go(chart().vsrSewingIdle, [this] { o().reportStopped(); });
            case evASLOnRunToPositionDone::kId:
                return go(chart().vsrSewingIdle, [this] { o().reportSewingResult(); });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Catches failed and timed-out commands that its inner states leave unconsumed. The stopping
    // state takes results for itself, so a failed stop measurement is stored there and doesn't
    // lead to the cancelled state.
    class CSewWithVsr_vsrSewing : public TracedComposite {
    public:
        using TracedComposite::TracedComposite;
        void enterDefault() override
        {
            enterState();
            // The answer comes back as a posted event, so startingMeasurement, entered after this
            // line, is active by the time it is handled.
            o().mSteps.runner->addCommand(o().mSteps.startMeasurement, &o());
            chart().startingMeasurement.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCommandTimeout::kId:
            case evASLCommandFailed::kId:
                return go(chart().vsrSewingCancelled);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CSewWithVsr_startingMeasurement : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLMainDriveBlocked::kId:
                return go(chart().vsrStoppingSewing);
            case evASLStopSewing::kId:
                return go(chart().stopping, [this] {
                    // A stop request drops the securing stitches, which would otherwise be sewn
                    // when vsrStoppingSewing is entered.
                    o().mRemaining = 0;
                    o().positionNeedle();
                });
            case evASLCommandDone::kId:
                return go(chart().sewingActive, [this] {
                    // Regulation is started in this transition and not in sewingActive's entry,
                    // because that state is entered again on each return from sewingPassive.
                    o().startRegulation();
                    o().readSensor();
                });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // What the active and the passive state share.
    class CSewWithVsr_regulating : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleShared(OMEvent& ev)
        {
            switch (ev.getId()) {
            case evASLMainDriveBlocked::kId:
                return go(chart().vsrStoppingSewing, [this] {
                    // This path goes past the stopping state, whose entry otherwise ends
                    // regulation and measurement, so both are done here. stopMeasurement() also
                    // clears mResult before the waiting state looks at it.
                    o().stopRegulation();
                    o().stopMeasurement();
                });
            case evASLStopSewing::kId:
                return go(chart().stopping, [this] {
                    o().mRemaining = 0;
                    o().positionNeedle();
                });
            // Unlike a stop request this keeps mRemaining, so the stitches are sewn once the
            // needle is positioned and vsrStoppingSewing is entered.
            case evASLSetSecuringStitches::kId:
                return go(chart().stopping, [this] { o().positionNeedle(); });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Keeps the read loop alive: each done result asks for the next read. A branch that stayed in
    // regulation without calling readSensor() would get no further result.
    class CSewWithVsr_sewingActive : public CSewWithVsr_regulating {
    public:
        using CSewWithVsr_regulating::CSewWithVsr_regulating;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLFabricNotMoved::kId:
                return go(chart().sewingPassive, [this] { o().readSensor(); });
            case evASLCommandDone::kId:
                o().readSensor();
                return OMTakeResult::Consumed;
            default:
                return handleShared(ev);
            }
        }
    };

    // Measures how long the fabric stays still. Further not-moved results are consumed without a
    // transition, so the timer runs on from the first one; a done result leaves the state, which
    // stops the timer, and the next still phase counts from zero.
    class CSewWithVsr_sewingPassive : public CSewWithVsr_regulating {
    public:
        using CSewWithVsr_regulating::CSewWithVsr_regulating;
        void entryAction() override
        {
            CSewWithVsr_regulating::entryAction();
            o().startTimerCyclic(o().mSwitchOffTimeMs);
        }
        void exitAction() override { o().stopTimer(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLFabricNotMoved::kId:
                o().readSensor();
                return OMTakeResult::Consumed;
            case evASLTimeElapsed::kId:
                // This stop goes to the top window without asking the needle parameter. If the
                // drive has just been reported blocked, no move is sent, and the blocked event
                // still in the queue takes the stopping state on.
                return go(chart().stopping, [this] {
                    info("switchOffTime");
                    if (!o().mMainDriveBlocked)
                        o().moveTo(kNeedleStopTop, true, 0, 100);
                    o().mRemaining = 0;
                });
            case evASLCommandDone::kId:
                return go(chart().sewingActive, [this] { o().readSensor(); });
            default:
                return handleShared(ev);
            }
        }
    };

    // Waits for the drive, not for the foot: an answer of the stop measurement that comes first is
    // kept in mResult, while the drive's result, position reached or blocked, decides when to go
    // on.
    class CSewWithVsr_stopping : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        void entryAction() override
        {
            TracedLeaf::entryAction();
            o().stopRegulation();
            o().stopMeasurement();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            const std::int32_t id = ev.getId();
            if (id == evASLMainDriveBlocked::kId || id == evASLOnRunToPositionDone::kId)
                return go(chart().vsrStoppingSewing);
            if (isResult(id)) {
                o().mResult = resultOf(id);
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CSewWithVsr_vsrStoppingSewing : public Named<Composite> {
    public:
        using Named<Composite>::Named;
        // The blocked drive is checked first, because checkRemainingSecuringStitches() already
        // sends a stitch when one is left. With 4 left and a free drive, the first is sewn here
        // and 3 remain for sewingSecuringStitches; with 0 left, the chart goes straight to the
        // waiting state.
        void enterDefault() override
        {
            enterState();
            if (!o().mMainDriveBlocked && !o().checkRemainingSecuringStitches())
                chart().sewingSecuringStitches.enterDefault();
            else
                chart().waitingForStopMeasurementExecution.enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!isResult(ev.getId()))
                return OMTakeResult::NotConsumed;
            o().mResult = resultOf(ev.getId());
            return OMTakeResult::Consumed;
        }
    };

    // A stop request skips the stitches still left, and the waiting state later sets the count to
    // 0. A blocked drive skips the positioning too, as no position result would come.
    class CSewWithVsr_sewingSecuringStitches : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLMainDriveBlocked::kId:
                return go(chart().waitingForStopMeasurementExecution);
            case evASLOnRunToPositionDone::kId:
                if (o().checkRemainingSecuringStitches())
                    return go(chart().positioningNeedle);
                return OMTakeResult::Consumed;
            case evASLStopSewing::kId:
                return go(chart().positioningNeedle);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CSewWithVsr_positioningNeedle : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        void entryAction() override
        {
            TracedLeaf::entryAction();
            o().positionNeedle();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            const std::int32_t id = ev.getId();
            if (id == evASLMainDriveBlocked::kId || id == evASLOnRunToPositionDone::kId)
                return go(chart().waitingForStopMeasurementExecution);
            return OMTakeResult::NotConsumed;
        }
    };

    // Joins the drive's side of the stop with the foot's. If the answer was stored earlier, no
    // further result would come, so the entry posts a stop event to itself; that event leaves the
    // state as a fresh result does, but keeps the stored mResult.
    class CSewWithVsr_waitingForStopMeasurementExecution : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        void entryAction() override
        {
            TracedLeaf::entryAction();
            o().clearSecuringStitches();
            // The stop measurement answered already.
            if (o().mResult != eNone)
                o().post(new evASLStopSewing());
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            const std::int32_t id = ev.getId();
            if (isResult(id))
                return go(chart().disablingSecurityCircuit, [this, id] { o().mResult = resultOf(id); });
            if (id == evASLStopSewing::kId)
                return go(chart().disablingSecurityCircuit);
            return OMTakeResult::NotConsumed;
        }
    };

    // The run is reported when the drive has confirmed the release move. Going to the composite
    // sewingStartStitch enters its default vsrSewingIdle, where the next evASLDoStart is taken.
    class CSewWithVsr_disablingSecurityCircuit : public TracedLeaf {
    public:
        using TracedLeaf::TracedLeaf;
        void entryAction() override
        {
            TracedLeaf::entryAction();
            o().moveTo(kBigWindow, false, 0, 100);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLOnRunToPositionDone::kId)
                return go(chart().sewingStartStitch, [this] { o().reportSewingResult(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // Entered when the start of the measurement or a sensor read fails or times out.
    // stopMeasurement() sets mResult to eNone, so the run reports how the stop measurement ends
    // and not the failure that led here.
    class CSewWithVsr_VSRSewingCancelled : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override
        {
            o().positionNeedle();
            o().stopRegulation();
            o().stopMeasurement();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            const std::int32_t id = ev.getId();
            if (isResult(id)) {
                o().mResult = resultOf(id);
                return OMTakeResult::Consumed;
            }
            if (id == evASLOnRunToPositionDone::kId)
                return go(chart().vsrStoppingSewing);
            // A blocked drive positions nothing, so no position result
            // would ever come: go on as if it had.
            if (id == evASLMainDriveBlocked::kId || (isCompletion(ev) && o().mMainDriveBlocked))
                return go(chart().vsrStoppingSewing);
            return OMTakeResult::NotConsumed;
        }
    };

    // Parents stand before their children, because members are built in the order of declaration
    // and each state takes its parent by reference. Among the children of one parent, the one
    // marked OMInitial is entered by default.
    CSewWithVsr_ROOT root { *this };
    CSewWithVsr_working working { *this, root, "working", nullptr, OMInitial };
    NamedComposite sewingStartStitch { *this, working, "sewingStartStitch", OMInitial };
    CSewWithVsr_vsrSewingIdle vsrSewingIdle { *this, sewingStartStitch, "vsrSewingIdle",
        "sewingStartStitch: vsrSewingIdle", OMInitial };
    CSewWithVsr_sewingStartStitches sewingStartStitches { *this, sewingStartStitch, "sewingStartStitches",
        "sewingStartStitch: sewingStartStitches" };
    CSewWithVsr_sewingStartStitch_stopping sewingStartStitchStopping { *this, sewingStartStitch,
        "sewingStartStitch_stopping", "sewingStartStitch: stopping" };
    CSewWithVsr_vsrSewing vsrSewing { *this, working, "vsrSewing", "vsrSewing" };
    CSewWithVsr_startingMeasurement startingMeasurement { *this, vsrSewing, "startingMeasurement",
        "startingMeasurement", OMInitial };
    CSewWithVsr_sewingActive sewingActive { *this, vsrSewing, "sewingActive", "sewingActive" };
    CSewWithVsr_sewingPassive sewingPassive { *this, vsrSewing, "sewingPassive", "sewingPassive" };
    CSewWithVsr_stopping stopping { *this, vsrSewing, "stopping", "stopping" };
    CSewWithVsr_vsrStoppingSewing vsrStoppingSewing { *this, working, "vsrStoppingSewing" };
    CSewWithVsr_sewingSecuringStitches sewingSecuringStitches { *this, vsrStoppingSewing, "sewingSecuringStitches",
        "sewingSecuringStitches" };
    CSewWithVsr_waitingForStopMeasurementExecution waitingForStopMeasurementExecution { *this, vsrStoppingSewing,
        "waitingForStopMeasurementExecution", "waitingForStopMeasurementExecution" };
    CSewWithVsr_positioningNeedle positioningNeedle { *this, vsrStoppingSewing, "positioningNeedle",
        "positioningNeedle" };
    CSewWithVsr_disablingSecurityCircuit disablingSecurityCircuit { *this, vsrStoppingSewing,
        "disablingSecurityCircuit", "disablingSecurityCircuit" };
    CSewWithVsr_VSRSewingCancelled vsrSewingCancelled { *this, working, "VSRSewingCancelled" };
    NamedLeaf terminationPrepared { *this, root, "terminationPrepared" };
};

// The thread must be given and must not be the framework's default one. The steps are kept as
// plain pointers, so they have to outlive this object.
CSewWithVsr::CSewWithVsr(OMThread* thread, CVSRReader* reader, CVSRWriter* writer, const SSteps& steps)
    : OMReactive(thread)
    , CVsrCommand(reader, writer)
    , mSteps(steps)
{
    ZEL_ASSERT(thread != nullptr && thread != OMThread::defaultThread());
    ZEL_ASSERT(steps.runner != nullptr && steps.sensorData != nullptr && steps.startMeasurement != nullptr
        && steps.stopMeasurement != nullptr);
    mChart.make(*this);
}

CSewWithVsr::~CSewWithVsr() = default;

void CSewWithVsr::describe(SERI::ISerContext& sink)
{
    // The last arguments repeat the member initialisers in the header (8000, 4 and 400), so a
    // changed default has to be changed in both places.
    SERI::CSimpleOptionalAttribute<std::uint32_t> switchOff("VSR_SWITCH_OFF_TIME", &mSwitchOffTimeMs, 8000);
    sink.addSimpleAttribute(switchOff);
    SERI::CSimpleOptionalAttribute<std::uint32_t> securing("VSR_NUMBER_OF_SECURING_STITCHES", &mSecuringStitches, 4);
    sink.addSimpleAttribute(securing);
    SERI::CSimpleOptionalAttribute<std::uint32_t> speed("VSR_SEW_SECURING_STITCH_SPEED", &mSecuringStitchSpeed, 400);
    sink.addSimpleAttribute(speed);
}

void CSewWithVsr::post(OMEvent* event)
{
    const bool posted = gen(event);
    ZEL_ASSERT(posted);
}

// Clears what belongs to one run before the start event is posted. mRemaining is left alone, so
// securing stitches asked for before the start survive, and so is mNeedleStopDown, the last known
// stop position.
void CSewWithVsr::execute(IVSRFootCB* callback, IVsrCommandExecutor* executor)
{
    store(callback, executor);
    mStopNeedleUp = false;
    mMainDriveBlocked = false;
    mResult = eNone;
    mSteps.sensorData->init();
    post(new evASLDoStart());
}

void CSewWithVsr::onStreamReceived() { post(new evASLCommandDone()); }
void CSewWithVsr::onTimeElapsed() { post(new evASLCommandTimeout()); }

void CSewWithVsr::prepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoPrepareTerminate(std::move(token)));
}

void CSewWithVsr::stopSewing() { post(new evASLStopSewing()); }

void CSewWithVsr::stopSewingNeedleUp()
{
    // Set before the event is posted, because positionNeedle() reads it while the event is
    // handled; it holds until the next execute().
    mStopNeedleUp = true;
    post(new evASLStopSewing());
}

// The count is set before the event, which makes a regulating state stop and then sew the
// stitches. In other states the event has no effect and the count waits. Switching off posts
// nothing, so sewing goes on.
void CSewWithVsr::setSecuringStitches(bool on)
{
    if (!on) {
        mRemaining = 0;
        return;
    }
    mRemaining = mSecuringStitches;
    post(new evASLSetSecuringStitches());
}

void CSewWithVsr::applicationStarted() { ZEL_ASSERT(false); }
void CSewWithVsr::commandDone() { post(new evASLCommandDone()); }
void CSewWithVsr::commandFailed() { post(new evASLCommandFailed()); }
void CSewWithVsr::commandTimeout() { post(new evASLCommandTimeout()); }
void CSewWithVsr::fabricNotMoved() { post(new evASLFabricNotMoved()); }
void CSewWithVsr::modeIs(char mode) { post(new evASLModeIs(mode)); }

// State 0 ends a move, state 1 leaves it running. With state -1, reasons 1, 2, 4 and 6 count as a
// blocked drive, while 0, 3 and 5 are dropped without a trace: (-1, 4) blocks, (-1, 3) does
// nothing, (-1, 7) and (2, 0) are traced.
void CSewWithVsr::onMessage(const UMSI::CMsgUMSResult& message)
{
    const std::int32_t state = message.mState;
    const std::int32_t reason = message.mReason;
    if (state == 0) {
        post(new evASLOnRunToPositionDone());
        return;
    }
    if (state == 1)
        return;
    if (state == -1 && reason >= 0 && reason <= 6) {
        if (reason == 1 || reason == 2 || reason == 4 || reason == 6) {
            // The flag takes effect at once, ahead of events already queued, so a state entered
            // before this event is handled sends no needle move.
            mMainDriveBlocked = true;
            post(new evASLMainDriveBlocked());
        }
        return;
    }
    // Outside input: the service channel publishes it by name.
    trace(TCSI::eTraceError,
        "CMsgUMSResult with State " + std::to_string(state) + " and Reason " + std::to_string(reason) + " ignored");
}

void CSewWithVsr::onMessage(const MSGI::CMsgTimer&) { post(new evASLTimeElapsed()); }

void CSewWithVsr::moveTo(const char* window, bool softStop, std::uint32_t rotations, std::uint32_t speed)
{
    UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender::send(
        std::string(window), softStop, std::int32_t { 1 }, rotations, speed);
}

void CSewWithVsr::oneStartStitch()
{
    moveTo(kOneShot, true, 1, mSecuringStitchSpeed);
    if (mRemaining > 0)
        --mRemaining;
}

// Chooses the bottom window if no needle-up stop was asked for and the last usable parameter value
// was not up; until a first value is read, down holds. A parameter of true gives the top window,
// and so does stopSewingNeedleUp() with a parameter of false.
void CSewWithVsr::positionNeedle()
{
    if (mMainDriveBlocked)
        return;
    const PARI::CParameterPtr up = PARI::getParameter(PARI::VSR_NEEDLE_STOP_POSITION_IS_UP);
    if (up && up.hasValue()) {
        // A value that is no flag (a PC may publish any) counts as none.
        if (PARI::CVariant* value = up->getValue(PARI::LAYER_TEMP); value != nullptr && value->convertsTo(PARI::BOOL))
            mNeedleStopDown = !value->getBool();
    }
    const char* window = !mStopNeedleUp && mNeedleStopDown ? kNeedleStopBottom : kNeedleStopTop;
    moveTo(window, true, 1, 100);
}

// cancel() has to come before addCommand(), or it could take the stop command with it. mResult is
// cleared so that an earlier outcome isn't taken for that of the stop.
void CSewWithVsr::stopMeasurement()
{
    info("StopMeasurement");
    mSteps.runner->cancel();
    mResult = eNone;
    mSteps.runner->addCommand(mSteps.stopMeasurement, this);
}

// More than a query: with stitches left, each call sends one and counts it off, then returns false
// because its position result has to be awaited. True means that none were left and no move was
// sent.
bool CSewWithVsr::checkRemainingSecuringStitches()
{
    info("checkRemainingSecuringStitches");
    if (mRemaining == 0)
        return true;
    moveTo(kOneShot, true, 1, mSecuringStitchSpeed);
    --mRemaining;
    return false;
}

void CSewWithVsr::clearSecuringStitches()
{
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendBool(PARI::VSR_INSERT_SECURING_STITCHES, false);
    mRemaining = 0;
}

// eNone counts as done, as when a run is stopped during its start stitches. Without a callback
// there is no run to settle, so finish() is skipped too.
void CSewWithVsr::reportSewingResult()
{
    if (mCallback == nullptr)
        return;
    switch (mResult) {
    case eNone:
        info("stoppedSewingWithVsr in SewingStartStitch");
        mCallback->commandDone();
        break;
    case eDone:
        info("stoppedSewingWithVsr CommandDone");
        mCallback->commandDone();
        break;
    case eFailed:
        trace(TCSI::eTraceError, "VSR-Command execution command CSewWithVsr failed.");
        mCallback->commandFailed();
        break;
    default:
        trace(TCSI::eTraceError, "VSR-Command execution command CSewWithVsr failed: Command Timeout.");
        mCallback->commandTimeout();
        break;
    }
    finish();
}

void CSewWithVsr::reportStopped()
{
    if (mCallback == nullptr)
        return;
    info("stoppedSewingWithVsr CommandDone");
    mCallback->commandDone();
    finish();
}

// The same command object is added for every read; the chart asks for the next one after a done or
// not-moved result.
void CSewWithVsr::readSensor() { mSteps.runner->addCommand(mSteps.sensorData, this); }
void CSewWithVsr::startRegulation() { mSteps.sensorData->startRegulation(); }
void CSewWithVsr::stopRegulation() { mSteps.sensorData->stopRegulation(); }

bool CSewWithVsr::isTerminationPrepared() const { return mChart->terminationPrepared.isActive(); }

// Looks at leaves, since the composites around an active leaf are active as well. A new leaf state
// has to be added to this list, or the loop finds nothing while it is active.
const char* CSewWithVsr::getActiveState() const
{
    const Chart& c = *mChart;
    const Chart::Named<Chart::Leaf>* leaves[] = { &c.vsrSewingIdle, &c.sewingStartStitches,
        &c.sewingStartStitchStopping, &c.startingMeasurement, &c.sewingActive, &c.sewingPassive, &c.stopping,
        &c.sewingSecuringStitches, &c.waitingForStopMeasurementExecution, &c.positioningNeedle,
        &c.disablingSecurityCircuit, &c.vsrSewingCancelled, &c.terminationPrepared };
    for (const auto* leaf : leaves)
        if (leaf->isActive())
            return leaf->mName;
    return "";
}

} // namespace ASL

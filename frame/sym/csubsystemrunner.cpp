/*
 * Runs one manager's lifecycle as a state machine on the manager's thread. The system manager
 * posts events through the send operations; the chart checks that an event fits the current state
 * and runs the matching step, which opens with beginStep() and hands the work to the manager.
 * Create, resolve and read-configuration report their own result, the asynchronous steps report
 * through a token that calls onDone() or onFatalError(), and mStepOpen lets one report per step
 * through to the owner. A report never moves this chart, which waits for the next event. Shutdown
 * takes two terminate events.
 */
#include "frame/sym/csubsystemrunner.h"

#include "frame/ossi/ossiassert.h"
#include "frame/sym/symevents.h"
#include "frame/sym/symtrace.h"
#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/isubsystemmgr.h"
#include "oxf/OMChart.h"

namespace SYM {

// ---- states ---------------------------------------------------------------

// ROOT { Registered (initial),
//        Booting { SubSystemCreated (initial), RelationsResolved, ConfigurationRead, NEXTHelperState },
//        Running { Initializing (initial), Calibrating, ModeChangePrepared, EnteringRunMode, RunModeEntered },
//        FatalErrorOccured, TerminationPrepared, Terminating (5 ms) }
struct CSubSystemRunner::Chart : OMChart<CSubSystemRunner, Chart> {
    using OMChart::OMChart;

    // A state left by the next-step request: the step the runner calls
    // there (none: nullptr) and the state it goes to once the step succeeds.
    // A failed step stays; the system manager goes on to its fatal-error
    // state.
    struct CStep {
        // Returns false when the step failed. Steps without a result are wrapped further down to
        // return true.
        bool (*run)(CSubSystemRunner&);
        // Resolved when the transition is taken, not when the row is built, because a row can name
        // a state declared below it.
        Later next;
    };

    class CSubSystemRunner_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Holds the runner until its first next step. On a shutdown here mManagerResolved is still
    // false, so the manager gets no shutdown calls.
    class CSubSystemRunner_Registered : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The default entry of Booting runs the create step.
            if (ev.getId() == evSYMNextStep::kId)
                return go(chart().booting);
            // A shutdown before the boot got here: nothing to wait for.
            if (ev.getId() == evSYMTerminate::kId) {
                o().noteShutdownDuringBoot();
                return go(chart().terminationPrepared);
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CSubSystemRunner_Booting : public Composite {
    public:
        using Composite::Composite;
        void enterDefault() override
        {
            // The create step runs after Booting is entered and before SubSystemCreated is. Its
            // done goes to the owner, and a next step sent in answer waits in this thread's queue
            // until the entry is complete.
            enterState();
            o().createStep();
            getDefaultChild()->enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSYMFatalError::kId)
                return go(chart().fatalErrorOccured);
            if (ev.getId() == evSYMTerminate::kId) {
                // Has to come before the transition, because the entry of TerminationPrepared
                // reads the flag set here.
                o().noteShutdownDuringBoot();
                return go(chart().terminationPrepared);
            }
            return OMTakeResult::NotConsumed;
        }
    };

    // The next-step states of the table below.
    class CSubSystemRunner_Step : public Leaf {
    public:
        CSubSystemRunner_Step(Chart& chart, OMState& parent, CStep step, OMInitialMark mark = {})
            : Leaf(chart, parent, mark)
            , mStep(step)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSYMNextStep::kId)
                return OMTakeResult::NotConsumed;
            // The step runs before the transition, so a false result can still keep the state. The
            // failure has by then been reported from within the step.
            if (mStep.run == nullptr || mStep.run(o()))
                return go(mStep.next(chart()));
            return OMTakeResult::Consumed;
        }

    private:
        const CStep mStep;
    };

    // One class per state; its row says what the state does.
    class CSubSystemRunner_SubSystemCreated final : public CSubSystemRunner_Step {
        using CSubSystemRunner_Step::CSubSystemRunner_Step;
    };
    class CSubSystemRunner_RelationsResolved final : public CSubSystemRunner_Step {
        using CSubSystemRunner_Step::CSubSystemRunner_Step;
    };
    class CSubSystemRunner_ConfigurationRead final : public CSubSystemRunner_Step {
        using CSubSystemRunner_Step::CSubSystemRunner_Step;
    };
    class CSubSystemRunner_Initializing final : public CSubSystemRunner_Step {
        using CSubSystemRunner_Step::CSubSystemRunner_Step;
    };
    class CSubSystemRunner_Calibrating final : public CSubSystemRunner_Step {
        using CSubSystemRunner_Step::CSubSystemRunner_Step;
    };
    class CSubSystemRunner_EnteringRunMode final : public CSubSystemRunner_Step {
        using CSubSystemRunner_Step::CSubSystemRunner_Step;
    };

    // Needs no request from the system manager, as the null event leaves it. One next step in
    // ConfigurationRead therefore carries the chart through here into Running and begins the
    // initialise step.
    class CSubSystemRunner_NEXTHelperState : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Out of Booting; the default entry of Running initialises.
            if (ev.getId() == OMNullEventId)
                return go(chart().running);
            return OMTakeResult::NotConsumed;
        }
    };

    class CSubSystemRunner_Running : public Composite {
    public:
        using Composite::Composite;
        void enterDefault() override
        {
            enterState();
            // Initialise is asynchronous: the step can still be open when the chart already rests
            // in Initializing.
            o().initializeStep();
            getDefaultChild()->enterDefault();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evSYMSystemCalibrated::kId:
                // The system manager broadcasts this event after the calibrating phase and again
                // after the postcalibrating phase, so one boot can make this call twice.
                o().mManager->onSystemCalibrated();
                return OMTakeResult::Consumed;
            case evSYMSystemInitialized::kId:
                o().systemInitialized();
                return OMTakeResult::Consumed;
            case evSYMTerminate::kId:
                // noteShutdownDuringBoot() is not needed here: Running is reached only after a
                // successful resolve, so the manager gets its full shutdown steps.
                return go(chart().terminationPrepared);
            case evSYMFatalError::kId:
                return go(chart().fatalErrorOccured);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Entered when post-calibration begins and again when a mode change is being prepared, so the
    // first run mode and the later ones take the same way in. The system manager waits for the
    // reports before it sends evSYMEnterRunMode.
    class CSubSystemRunner_ModeChangePrepared : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSYMEnterRunMode::kId)
                return OMTakeResult::NotConsumed;
            const auto& request = static_cast<const evSYMEnterRunMode&>(ev);
            // Copied out of the event, so that the action does not depend on how long the event
            // lives.
            const auto runMode = request.runMode;
            const auto subMode = request.subMode;
            return go(chart().enteringRunMode, [this, runMode, subMode] { o().enterRunModeStep(runMode, subMode); });
        }
    };

    class CSubSystemRunner_RunModeEntered : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSYMPrepareModeChange::kId)
                return OMTakeResult::NotConsumed;
            const auto& request = static_cast<const evSYMPrepareModeChange&>(ev);
            const auto runMode = request.runMode;
            const auto subMode = request.subMode;
            return go(
                chart().modeChangePrepared, [this, runMode, subMode] { o().prepareModeChangeStep(runMode, subMode); });
        }
    };

    class CSubSystemRunner_FatalErrorOccured : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // Closed first, so that a token released during or after onSystemFatalError() finds no
            // open step.
            o().closeStep();
            o().mManager->onSystemFatalError();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSYMTerminate::kId)
                return go(chart().terminationPrepared);
            return OMTakeResult::NotConsumed;
        }
    };

    class CSubSystemRunner_TerminationPrepared : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // Closing the old step does not block the shutdown: its token reports to mOwner
            // directly, while a late token of the old step ends in onDone() and is dropped there.
            o().closeStep();
            o().prepareTerminateStep();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // This is the second terminate event. The system manager sends it after its first pass
            // over the runners has reported done.
            if (ev.getId() == evSYMTerminate::kId)
                return go(chart().terminating, [this] { o().terminateStep(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CSubSystemRunner_Terminating : public Leaf {
    public:
        static constexpr unsigned kTerminateDelayMs = 5;

        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kTerminateDelayMs; }
        // doTerminate() takes no token, so leaving this state is what reports the terminate step.
        // The report bypasses onDone() of the runner, which would drop it because no step is open.
        void exitAction() override { o().mOwner->onDone(); }
        OMTakeResult onTimeout() override
        {
            // Leaving reports the step done; the framework then deletes the
            // runner, and the manager with it, on this thread.
            return terminate();
        }
    };

    static bool resolve(CSubSystemRunner& o) { return o.resolveStep(); }
    static bool readConfiguration(CSubSystemRunner& o) { return o.readConfigurationStep(); }
    // For calibrate and post-calibrate, true only means that the step was begun; a failure arrives
    // later through the token.
    static bool calibrate(CSubSystemRunner& o)
    {
        o.calibrateStep();
        return true;
    }
    static bool postCalibrate(CSubSystemRunner& o)
    {
        o.postCalibrateStep();
        return true;
    }
    static bool start(CSubSystemRunner& o)
    {
        o.startStep();
        return true;
    }

    // The next-step table, one row per state; the other states follow.
    CSubSystemRunner_ROOT root { *this };
    // Members are built in declaration order, and a state takes its parent by reference, so
    // parents stand above their children.
    CSubSystemRunner_Registered registered { *this, root, OMInitial };
    CSubSystemRunner_Booting booting { *this, root };
    CSubSystemRunner_SubSystemCreated subSystemCreated { *this, booting, { &resolve, later<&Chart::relationsResolved> },
        OMInitial };
    CSubSystemRunner_RelationsResolved relationsResolved { *this, booting,
        { &readConfiguration, later<&Chart::configurationRead> } };
    // Has no step of its own, because the initialise step belongs to the default entry of Running.
    CSubSystemRunner_ConfigurationRead configurationRead { *this, booting, { nullptr, later<&Chart::nextHelperState> } };
    CSubSystemRunner_NEXTHelperState nextHelperState { *this, booting };
    CSubSystemRunner_Running running { *this, root };
    CSubSystemRunner_Initializing initializing { *this, running, { &calibrate, later<&Chart::calibrating> }, OMInitial };
    CSubSystemRunner_Calibrating calibrating { *this, running, { &postCalibrate, later<&Chart::modeChangePrepared> } };
    CSubSystemRunner_ModeChangePrepared modeChangePrepared { *this, running };
    // Entered with evSYMEnterRunMode. The next step that leaves it is the start request, which the
    // system manager sends once the last manager has entered the mode.
    CSubSystemRunner_EnteringRunMode enteringRunMode { *this, running, { &start, later<&Chart::runModeEntered> } };
    CSubSystemRunner_RunModeEntered runModeEntered { *this, running };
    CSubSystemRunner_FatalErrorOccured fatalErrorOccured { *this, root };
    CSubSystemRunner_TerminationPrepared terminationPrepared { *this, root };
    CSubSystemRunner_Terminating terminating { *this, root };
};

// ---- runner ---------------------------------------------------------------

CSubSystemRunner::CSubSystemRunner(SYMI::ISubSystemMGR* manager, SYMI::IManagerCB* owner)
    : OMReactive(manager != nullptr ? manager->getThread() : nullptr)
    , mManager(manager)
    , mOwner(owner)
    , mName(manager != nullptr ? manager->getName() : std::string())
{
    // The base and member initialisers have already run by now, which is why they test the manager
    // for null themselves.
    ZEL_ASSERT(manager != nullptr);
    // The chart has to exist before startBehavior() enters its initial state.
    mChart.make(*this);

    mPriorityBooster.attach(getThread());
    setDeleteOnTerminate(true);
    const bool started = startBehavior();
    ZEL_ASSERT(started);
}

CSubSystemRunner::~CSubSystemRunner() { delete mManager; }

void CSubSystemRunner::post(OMEvent* event, bool assertRefusal)
{
    // A thread busy with a flood of messages must not lose a step: the
    // system would wait for it for ever.
    event->setTakenWhenFull(true);
    const bool queued = gen(event);
    if (assertRefusal)
        ZEL_ASSERT(queued);
}

void CSubSystemRunner::sendNextStep()
{
    // Stamped before posting, so that the runner's thread finds the new time when it begins the
    // step.
    mRequestTime.store(nowStamp());
    post(new evSYMNextStep(), true);
}

void CSubSystemRunner::sendEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    mRequestTime.store(nowStamp());
    post(new evSYMEnterRunMode(runMode, subMode), true);
}

void CSubSystemRunner::sendPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    mRequestTime.store(nowStamp());
    post(new evSYMPrepareModeChange(runMode, subMode), true);
}

// Neither this request nor the system-initialised one opens a step, so the request time is left
// alone.
void CSubSystemRunner::sendSystemCalibrated() { post(new evSYMSystemCalibrated(), true); }

void CSubSystemRunner::sendSystemInitialized() { post(new evSYMSystemInitialized(), true); }

void CSubSystemRunner::sendTerminate() { post(new evSYMTerminate(), true); }

void CSubSystemRunner::sendFatalError() { post(new evSYMFatalError(), false); }

void CSubSystemRunner::onDone()
{
    // The exchange tests and clears in one move: of two reports arriving together, from whatever
    // thread, one gets through.
    if (!mStepOpen.exchange(false))
        return;
    traceStepDuration();
    mOwner->onDone();
}

void CSubSystemRunner::onFatalError()
{
    // Shares the flag with onDone(), so a step that has reported done can no longer report a fatal
    // error, nor the other way round.
    if (!mStepOpen.exchange(false))
        return;
    traceStepDuration();
    mOwner->onFatalError();
}

// Times are cut to whole milliseconds. 12345 and 7800 give "elapsed 12 ms (+7 ms)"; 300 and 5000
// still give "elapsed 0 ms (+5 ms)", since the wait alone is worth a line; 999 and 4999 become 0
// and 4 and give nothing. Signed 32-bit microseconds reach about 35 minutes.
std::optional<std::string> CSubSystemRunner::formatStepDuration(
    const std::string& name, const std::string& activity, std::int32_t stepUs, std::int32_t waitUs)
{
    if (activity.empty())
        return std::nullopt;
    const std::int32_t stepMs = stepUs / 1000;
    const std::int32_t waitMs = waitUs / 1000;
    std::string text = name + "::" + activity + " elapsed " + std::to_string(stepMs) + " ms";
    if (waitMs >= 5)
        return text + " (+" + std::to_string(waitMs) + " ms)";
    if (stepMs >= 1)
        return text;
    return std::nullopt;
}

void CSubSystemRunner::beginStep(const char* operation, const std::string& activity)
{
    if (operation != nullptr)
        traceLine(TCSI::eTraceInfo, TCSI::eKindSlave, mName + "->" + operation);
    mActivity = activity;
    mStepStart = nowStamp();
    // Set last, so that a report that finds the step open also finds its activity and start time.
    mStepOpen.store(true);
}

void CSubSystemRunner::closeStep() { mStepOpen.store(false); }

void CSubSystemRunner::traceStepDuration()
{
    const std::uint64_t now = nowStamp();
    const std::uint64_t start = mStepStart;
    const std::uint64_t request = mRequestTime.load();
    // A newer request may have replaced the time since this step began. The wait would come out
    // negative, so it counts as zero.
    const std::int32_t waitUs = request <= start ? elapsedUs(request, start) : 0;
    if (auto text = formatStepDuration(mName, mActivity, elapsedUs(start, now), waitUs))
        traceLine(TCSI::eTraceInfo, TCSI::eKindSlave, *text);
}

void CSubSystemRunner::createStep()
{
    beginStep("doCreateSubSystem()", "CreatingSubSystem");
    mManager->doCreateSubSystem();
    onDone();
}

bool CSubSystemRunner::resolveStep()
{
    beginStep("doResolveRelations()", "ResolvingRelations");
    const bool ok = mManager->doResolveRelations();
    // Kept for a shutdown during the boot, when it decides whether the manager still gets its
    // shutdown steps.
    mManagerResolved = ok;
    if (ok)
        onDone();
    else
        onFatalError();
    return ok;
}

bool CSubSystemRunner::readConfigurationStep()
{
    beginStep("doReadConfiguration()", "ReadingConfiguration");
    const bool ok = mManager->doReadConfiguration();
    if (ok)
        onDone();
    else
        onFatalError();
    return ok;
}

namespace {
    // The token reports to the owner passed in: the runner itself for the traced steps, mOwner for
    // the shutdown.
    SYMI::CConfirmationTokenPtr newToken(SYMI::IManagerCB* owner)
    {
        return SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(owner));
    }
} // namespace

void CSubSystemRunner::initializeStep()
{
    beginStep("doInitialize()", "Initializing");
    // The step stays open after this call until the token reports. Releasing the token counts as
    // done, so the manager has to hold it while it works.
    mManager->doInitialize(newToken(this));
}

void CSubSystemRunner::calibrateStep()
{
    beginStep("doCalibrate()", "Calibrating");
    mManager->doCalibrate(newToken(this));
}

void CSubSystemRunner::postCalibrateStep()
{
    beginStep("doPostCalibrate()", "PostCalibrating");
    mManager->doPostCalibrate(newToken(this));
}

void CSubSystemRunner::enterRunModeStep(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    const std::string operation = "doEnterRunMode(" + SYMI::getRunModeText(runMode, subMode) + ")";
    beginStep(operation.c_str(), "EnteringRunMode");
    mManager->doEnterRunMode(runMode, subMode, newToken(this));
}

void CSubSystemRunner::startStep()
{
    beginStep("doStart()", "Starting");
    mManager->doStart();
    // Traced here because no onDone() will follow to do it.
    traceStepDuration();
    // The start step reports nothing back.
    closeStep();
}

void CSubSystemRunner::prepareModeChangeStep(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    beginStep("doPrepareModeChange()", "PreparingModeChange");
    mManager->doPrepareModeChange(runMode, subMode, newToken(this));
}

void CSubSystemRunner::noteShutdownDuringBoot()
{
    // A manager whose relations were never resolved has opened nothing its
    // shutdown steps could close (and may not even be created): it is only
    // deleted.
    mSkipsShutdownSteps = !mManagerResolved;
}

// Both branches lead to a done for mOwner. Without the token in the skipping branch the system
// manager would wait in PrepareTermination for ever.
void CSubSystemRunner::prepareTerminateStep()
{
    // Straight to the system manager: no duration is traced.
    mActivity.clear();
    if (mSkipsShutdownSteps)
        newToken(mOwner); // released at once: done
    else
        mManager->doPrepareTerminate(newToken(mOwner));
}

// Reports nothing itself. The exit of Terminating does that, whether or not doTerminate() was
// called.
void CSubSystemRunner::terminateStep()
{
    mActivity.clear();
    if (!mSkipsShutdownSteps)
        mManager->doTerminate();
}

void CSubSystemRunner::systemInitialized()
{
    // Borrows mStepStart as a clock. The event is sent after the initialise step has reported, and
    // the calibrate step sets the value anew.
    mStepStart = nowStamp();
    mManager->onSystemInitialized();
    const std::int32_t ms = elapsedUs(mStepStart, nowStamp()) / 1000;
    // 5999 microseconds become 5 and stay silent; 6000 become 6 and are traced.
    if (ms >= 6)
        traceLine(TCSI::eTraceInfo, TCSI::eKindSlave,
            mName + "->onSystemInitialized() elapsed " + std::to_string(ms) + " ms");
}

} // namespace SYM

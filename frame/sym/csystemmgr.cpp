/*
 * Boots, runs and shuts down the registered managers as one state machine on its own thread. The
 * list of runners carries a cursor: a phase sends a request to the runner at the cursor, waits for
 * evSYMDone, moves the cursor and goes on to the next phase when no runner is left. Boot phases
 * and run-mode entry walk the list forwards, mode-change preparation and the two shutdown passes
 * walk it backwards. Operations called from other threads post events that the chart handles in
 * turn. createInstance() comes first, then the registrations, then runSystem(), which blocks until
 * the shutdown is over.
 */
#include "frame/sym/csystemmgr.h"

#include <atomic>

#include "frame/ossi/ossiassert.h"
#include "frame/sym/csubsystemrunner.h"
#include "frame/sym/subsystemregistration.h"
#include "frame/sym/symevents.h"
#include "frame/sym/symtrace.h"
#include "frame/symi/ichangerunmodecb.h"
#include "frame/symi/isubsystemmgr.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/OMChart.h"
#include "oxf/OMOSFactory.h"
#include "trace/tcsi/itracecontroller.h"

namespace SYM {

namespace {
    // Set by createInstance() and cleared by runSystem() after the shutdown. It does not own the
    // object, which the framework deletes when its behaviour terminates.
    std::atomic<CSystemMGR*> gInstance { nullptr };
    // Released at the end of the shutdown; runSystem waits on it.
    std::atomic<OMOSEventFlag*> gTerminated { nullptr };

    void traceMaster(const std::string& text) { traceLine(TCSI::eTraceInfo, TCSI::eKindMaster, text); }

    // The cast is unchecked, so the caller must have compared the event id first.
    template <class T> const T& as(const OMEvent& ev) { return static_cast<const T&>(ev); }
} // namespace

// ---- states ---------------------------------------------------------------

// ROOT { WaitOnFirstSubSystemRegister (initial), WaitOnSubSystemRegister,
//        BootingSubSystems { CreatingSubSystems (initial), ResolvingRelations, ReadingConfiguration,
//                            Initializing, Calibrating, Postcalibrating, Started, SettingRunMode,
//                            RunModeSet, PrepareModeChange },
//        FatalErrorOccured,
//        Terminate { PrepareTermination (initial), Terminating, Pause (500 ms) } }
struct CSystemMGR::Chart : OMChart<CSystemMGR, Chart> {
    using OMChart::OMChart;

    // A boot phase that calls every manager once, in list order, and then
    // moves on: what its end traces, what it tells every runner and how the
    // next phase begins.
    struct CBootPhase {
        const char* elapsedName; // "<name> elapsed N ms" on leaving
        bool takesModeMaster; // a mode master may register meanwhile
        void (*broadcast)(CSubSystemList&); // at its end, or nullptr
        const char* nextBanner; // traced at its end
        void (*beginNext)(CSystemMGR&); // the next phase's first step
    };

    class CSystemMGR_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Separate from the next state because the first registration also sets up this object's
    // thread.
    class CSystemMGR_WaitOnFirstSubSystemRegister : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    class CSystemMGR_WaitOnSubSystemRegister : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    // Parent of the boot phases and of the run-mode states alike, so its handler covers fatal
    // errors and shutdown for as long as the system is up, not just during the boot.
    class CSystemMGR_BootingSubSystems : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override
        {
            traceMaster("***** Create SubSystem *****");
            // The list has a runner here, because WaitOnSubSystemRegister tests for that before it
            // comes this way. The first create request goes out before the child state is entered,
            // and its done waits in the queue.
            o().mSubSystems.first();
            o().sendNextStep();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // No further step is requested after this; the system rests in FatalErrorOccured until
            // a terminate request.
            if (ev.getId() == evSYMFatalError::kId)
                return go(chart().fatalErrorOccured, [this] { o().handleFatalError(); });
            // Runners may be at different points of their boot. Each one decides for itself which
            // shutdown steps its manager still gets.
            if (ev.getId() == evSYMTerminate::kId)
                return go(chart().terminate);
            return OMTakeResult::NotConsumed;
        }
    };

    // The boot phases of the table below.
    class CSystemMGR_BootPhase : public Leaf {
    public:
        CSystemMGR_BootPhase(
            Chart& chart, OMState& parent, const CBootPhase& phase, Later next, OMInitialMark mark = {})
            : Leaf(chart, parent, mark)
            , mPhase(phase)
            , mNext(next)
        {
        }
        void entryAction() override { o().startPhase(); }
        // Also runs when a fatal error or a shutdown cuts the phase short, so the elapsed line
        // does not prove that the phase was completed.
        void exitAction() override { o().tracePhaseEnd(mPhase.elapsedName); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Only the initializing, calibrating and postcalibrating rows set this flag. In the
            // other states the registration of a mode master is not taken.
            if (mPhase.takesModeMaster && o().takeModeMaster(ev))
                return OMTakeResult::Consumed;
            if (ev.getId() != evSYMDone::kId)
                return OMTakeResult::NotConsumed;
            // With runners A, B and C, the done of A moves the cursor to B, the done of B moves it
            // to C, and the done of C finds no next runner and ends the phase. One done too many
            // would end it early, which is why a runner passes on a single report per step.
            if (o().mSubSystems.next()) {
                o().sendNextStep();
                return OMTakeResult::Consumed;
            }
            // The broadcast goes out before the first request of the next phase, so the first
            // runner handles it ahead of that step.
            return go(mNext(chart()), [this] {
                if (mPhase.broadcast != nullptr)
                    mPhase.broadcast(o().mSubSystems);
                traceMaster(mPhase.nextBanner);
                mPhase.beginNext(o());
            });
        }

    private:
        // Held by reference, so the row must outlive the state; the rows below are static.
        const CBootPhase& mPhase;
        const Later mNext;
    };

    // One class per phase; its row says what the phase does.
    class CSystemMGR_CreatingSubSystems final : public CSystemMGR_BootPhase {
        using CSystemMGR_BootPhase::CSystemMGR_BootPhase;
    };
    class CSystemMGR_ReadingConfiguration final : public CSystemMGR_BootPhase {
        using CSystemMGR_BootPhase::CSystemMGR_BootPhase;
    };
    class CSystemMGR_Initializing final : public CSystemMGR_BootPhase {
        using CSystemMGR_BootPhase::CSystemMGR_BootPhase;
    };
    class CSystemMGR_Calibrating final : public CSystemMGR_BootPhase {
        using CSystemMGR_BootPhase::CSystemMGR_BootPhase;
    };
    class CSystemMGR_Postcalibrating final : public CSystemMGR_BootPhase {
        using CSystemMGR_BootPhase::CSystemMGR_BootPhase;
    };

    // Not a table row, because it looks for unresolved runners instead of walking from first to
    // last, and the order of the list can change meanwhile.
    class CSystemMGR_ResolvingRelations : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().startPhase();
            traceLine(TCSI::eTraceWarning, TCSI::eKindMaster, std::string(78, '+'));
            traceLine(TCSI::eTraceWarning, TCSI::eKindMaster, "+++++++ Starting Application +++++++");
            traceLine(
                TCSI::eTraceWarning, TCSI::eKindMaster, "+++++++ " + o().mVersion.getFullVersionString() + " +++++++");
        }
        void exitAction() override { o().tracePhaseEnd("ResolvingRelations"); }
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    // The boot is over and no change is under way. The first run mode has to be requested from
    // here.
    class CSystemMGR_Started : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    class CSystemMGR_SettingRunMode : public Leaf {
    public:
        using Leaf::Leaf;
        // The clock was started by enterRunMode(), since this state has no entry action.
        void exitAction() override { o().tracePhaseEnd("EnteringRunMode"); }
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    class CSystemMGR_RunModeSet : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            // The mode master hears of the new mode while the start requests are merely posted;
            // doStart() may still be to come on the managers' threads.
            if (o().mModeMaster != nullptr)
                o().mModeMaster->onRunModeEntered(o().mRunMode, o().mSubMode);
        }
        // Restarts the clock for PrepareModeChange, which reads it on exit but does not set it.
        // Otherwise the time spent in the run mode would be counted as preparation.
        void exitAction() override { o().startPhase(); }
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    class CSystemMGR_PrepareModeChange : public Leaf {
    public:
        using Leaf::Leaf;
        void exitAction() override { o().tracePhaseEnd("PreparingModeChange"); }
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    class CSystemMGR_FatalErrorOccured : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSYMTerminate::kId)
                return go(chart().terminate);
            return OMTakeResult::NotConsumed;
        }
    };

    class CSystemMGR_Terminate : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override
        {
            traceMaster("**** Prepare Terminate *****");
            // Messaging starts in the system-initialised step: a shutdown
            // before it would keep what the leaving components publish for
            // a replay that never comes.
            if (!o().mSubSystems.hasSentSystemInitialized())
                MSGI::IMsgChannel::discardPending();
            // Shutdown begins at the end of the list, so a manager is asked before those that were
            // booted ahead of it. With an empty list there is nobody to ask.
            o().mSubSystems.last();
            if (CSubSystemRunner* runner = o().mSubSystems.current())
                runner->sendTerminate();
        }
        // Replaces the fixed default child by a choice. Without runners no done would ever arrive
        // and PrepareTermination would wait for ever. An empty list gets here through
        // FatalErrorOccured, when nothing was registered.
        void enterDefault() override
        {
            enterState();
            if (o().mSubSystems.isEmpty()) {
                traceMaster("******** Terminate *********");
                traceMaster("*********** Bye ************");
                chart().pause.enterDefault();
            } else {
                chart().prepareTermination.enterDefault();
            }
        }
    };

    class CSystemMGR_PrepareTermination : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    class CSystemMGR_Terminating : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override;
    };

    class CSystemMGR_Pause : public Leaf {
    public:
        using Leaf::Leaf;
        // A runner reports its last done while leaving its final state, before the framework
        // deletes it. This pause lies between the last of those reports and the release of
        // runSystem().
        unsigned timeoutMs() const override { return CSystemMGR::kPauseMs; }
        OMTakeResult onTimeout() override
        {
            // Deleted by the framework once this step is over; runSystem may
            // return as soon as the flag is set, so the flag comes last.
            const OMTakeResult taken = terminate();
            if (OMOSEventFlag* flag = gTerminated.load())
                flag->signal();
            return taken;
        }
    };

    // Plain functions, because the rows hold ordinary function pointers, which cannot point at
    // member functions.
    static void beginPhase(CSystemMGR& o) { o.beginPhase(); }
    static void beginResolving(CSystemMGR& o) { o.beginResolving(); }
    static void reportInitializationDone(CSystemMGR& o) { o.reportInitializationDone(); }
    static void sendSystemInitialized(CSubSystemList& list) { list.sendSystemInitialized(); }
    static void sendSystemCalibrated(CSubSystemList& list) { list.sendSystemCalibrated(); }

    // The boot phases that differ only by these rows.
    static constexpr CBootPhase kCreating { "CreatingSubSystems", false, nullptr, "**** Resolve Relations *****",
        &beginResolving };
    static constexpr CBootPhase kReading { "ReadingConfigurations", false, nullptr, "******** Initialize ********",
        &beginPhase };
    // System-initialised is sent once the last initialise step has reported, so no manager hears
    // it while another is still initialising.
    static constexpr CBootPhase kInitializing { "Initializing", true, &sendSystemInitialized,
        "******** Calibrate *********", &beginPhase };
    static constexpr CBootPhase kCalibrating { "Calibrating", true, &sendSystemCalibrated, "**** PostCalibrate ***",
        &beginPhase };
    // Sends system-calibrated a second time, now after post-calibration. As the last row it
    // requests no further step: it informs the mode master, and Started then waits for a run mode.
    static constexpr CBootPhase kPostcalibrating { "PostCalibrating", true, &sendSystemCalibrated,
        "**** Initialization done ***", &reportInitializationDone };

    CSystemMGR_ROOT root { *this };
    CSystemMGR_WaitOnFirstSubSystemRegister waitOnFirstSubSystemRegister { *this, root, OMInitial };
    CSystemMGR_WaitOnSubSystemRegister waitOnSubSystemRegister { *this, root };
    // Stands above its children, which take it by reference as their parent.
    CSystemMGR_BootingSubSystems bootingSubSystems { *this, root };
    CSystemMGR_CreatingSubSystems creatingSubSystems { *this, bootingSubSystems, kCreating, later<&Chart::resolvingRelations>,
        OMInitial };
    CSystemMGR_ResolvingRelations resolvingRelations { *this, bootingSubSystems };
    CSystemMGR_ReadingConfiguration readingConfiguration { *this, bootingSubSystems, kReading, later<&Chart::initializing> };
    CSystemMGR_Initializing initializing { *this, bootingSubSystems, kInitializing, later<&Chart::calibrating> };
    CSystemMGR_Calibrating calibrating { *this, bootingSubSystems, kCalibrating, later<&Chart::postcalibrating> };
    CSystemMGR_Postcalibrating postcalibrating { *this, bootingSubSystems, kPostcalibrating, later<&Chart::started> };
    CSystemMGR_Started started { *this, bootingSubSystems };
    CSystemMGR_SettingRunMode settingRunMode { *this, bootingSubSystems };
    CSystemMGR_RunModeSet runModeSet { *this, bootingSubSystems };
    CSystemMGR_PrepareModeChange prepareModeChange { *this, bootingSubSystems };
    CSystemMGR_FatalErrorOccured fatalErrorOccured { *this, root };
    CSystemMGR_Terminate terminate { *this, root };
    CSystemMGR_PrepareTermination prepareTermination { *this, terminate, OMInitial };
    CSystemMGR_Terminating terminating { *this, terminate };
    CSystemMGR_Pause pause { *this, terminate };
};

namespace {
    void ignoreForeignMaster()
    {
        // The sender is not called back; this warning is the only answer to its request.
        traceLine(TCSI::eTraceWarning, TCSI::eKindDefault, "a unregistered modemaster will be ignored...");
    }

    // A request while a change is under way.
    bool rejectChange(OMEvent& ev, SYMI::IChangeRunModeCB* modeMaster)
    {
        // True means that the event is used up. Unlike Started and RunModeSet, which ignore a
        // foreign request with a warning, this path expects the mode master as sender and answers
        // it with a rejection. The change under way goes on unaffected.
        if (ev.getId() != evSYMChangeRunMode::kId)
            return false;
        SYMI::IChangeRunModeCB* callback = as<evSYMChangeRunMode>(ev).callback;
        ZEL_ASSERT(callback == modeMaster);
        if (callback != nullptr)
            callback->onChangeRunModeRejected();
        return true;
    }
} // namespace

OMTakeResult CSystemMGR::Chart::CSystemMGR_WaitOnFirstSubSystemRegister::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMRegisterSubSystem::kId) {
        SYMI::ISubSystemMGR* manager = as<evSYMRegisterSubSystem>(ev).manager;
        // Happens once per instance, as no transition leads back to this state.
        return go(chart().waitOnSubSystemRegister, [this, manager] {
            if (THM::CThreadMGR* threads = THM::CThreadMGR::getInstance())
                threads->registerNamedThread(o().getThread(), "SYM");
            o().mPriorityBooster.attach(o().getThread());
            o().addRunner(manager);
        });
    }
    if (ev.getId() == evSYMSubSystemsRegistered::kId) {
        // Nothing to boot: wait for the terminate request.
        return go(chart().fatalErrorOccured);
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSystemMGR::Chart::CSystemMGR_WaitOnSubSystemRegister::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMRegisterSubSystem::kId) {
        o().addRunner(as<evSYMRegisterSubSystem>(ev).manager);
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evSYMSubSystemsRegistered::kId) {
        // Having left the first state does not prove that there is a runner, because addRunner()
        // adds none for a null manager.
        if (o().mSubSystems.isEmpty())
            return go(chart().fatalErrorOccured);
        // From here on no state takes a registration, so the set of runners is fixed.
        return go(chart().bootingSubSystems);
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSystemMGR::Chart::CSystemMGR_ResolvingRelations::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMResolveRelation::kId) {
        // The new order lasts: later phases and the shutdown walk the same list. A request posted
        // during a manager's resolve step is queued ahead of that step's done, so the move is made
        // before the next search.
        o().mSubSystems.moveInFrontOfCurrent(as<evSYMResolveRelation>(ev).manager);
        return OMTakeResult::Consumed;
    }
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    // The search also puts the cursor on the runner it finds, which is the one the next lines ask
    // and mark.
    if (o().mSubSystems.findFirstUnresolved()) {
        o().sendNextStep();
        // Marked when asked, not when it has succeeded; otherwise the next search would find the
        // same runner again. A failure arrives as evSYMFatalError and ends the boot.
        o().mSubSystems.markCurrentResolved();
        return OMTakeResult::Consumed;
    }
    return go(chart().readingConfiguration, [this] {
        // From now on resolveRelation() drops requests in the caller's thread. Those already
        // queued meet no state that takes them.
        o().mRelationsResolved.store(true);
        traceMaster("**** Read Configuration ****");
        o().beginPhase();
    });
}

OMTakeResult CSystemMGR::Chart::CSystemMGR_Started::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSYMChangeRunMode::kId)
        return OMTakeResult::NotConsumed;
    const auto& request = as<evSYMChangeRunMode>(ev);
    // A null callback matches while no mode master has registered, so a system without one can
    // still be given a run mode.
    if (request.callback != o().mModeMaster) {
        ignoreForeignMaster();
        return OMTakeResult::Consumed;
    }
    const auto runMode = request.runMode;
    const auto subMode = request.subMode;
    return go(chart().settingRunMode, [this, runMode, subMode] {
        // Both values must be stored before enterRunMode(), which reads them for the first runner;
        // SettingRunMode reads them again for the others.
        o().mRunMode = runMode;
        o().mSubMode = subMode;
        o().enterRunMode();
    });
}

OMTakeResult CSystemMGR::Chart::CSystemMGR_SettingRunMode::handleEvent(OMEvent& ev)
{
    if (rejectChange(ev, o().mModeMaster))
        return OMTakeResult::Consumed;
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    // enterRunMode() has asked the first runner; each done hands the same mode to the following
    // one.
    if (o().mSubSystems.next()) {
        o().mSubSystems.current()->sendEnterRunMode(o().mRunMode, o().mSubMode);
        return OMTakeResult::Consumed;
    }
    return go(chart().runModeSet, [this] {
        traceMaster("********** Start ***********");
        // The start step reports nothing back.
        o().mSubSystems.forEach([](CSubSystemRunner& runner) { runner.sendNextStep(); });
    });
}

OMTakeResult CSystemMGR::Chart::CSystemMGR_RunModeSet::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSYMChangeRunMode::kId)
        return OMTakeResult::NotConsumed;
    const auto& request = as<evSYMChangeRunMode>(ev);
    if (request.callback != o().mModeMaster) {
        ignoreForeignMaster();
        return OMTakeResult::Consumed;
    }
    const auto runMode = request.runMode;
    const auto subMode = request.subMode;
    return go(chart().prepareModeChange, [this, runMode, subMode] {
        traceMaster("*** Preparing Mode Change **");
        // Replaced before the preparation begins, so a fatal error during the preparation is
        // traced with the new mode, not the old one.
        o().mRunMode = runMode;
        o().mSubMode = subMode;
        o().mSubSystems.last();
        // The cursor needs no null test, because BootingSubSystems is not entered with an empty
        // list.
        o().mSubSystems.current()->sendPrepareModeChange(runMode, subMode);
    });
}

OMTakeResult CSystemMGR::Chart::CSystemMGR_PrepareModeChange::handleEvent(OMEvent& ev)
{
    if (rejectChange(ev, o().mModeMaster))
        return OMTakeResult::Consumed;
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    // With A, B and C the preparation runs C, B, A. Only after the done of A does enterRunMode()
    // begin again at A and go forwards.
    if (o().mSubSystems.previous()) {
        o().mSubSystems.current()->sendPrepareModeChange(o().mRunMode, o().mSubMode);
        return OMTakeResult::Consumed;
    }
    return go(chart().settingRunMode, [this] { o().enterRunMode(); });
}

OMTakeResult CSystemMGR::Chart::CSystemMGR_PrepareTermination::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    // First shutdown pass. A done comes either from a manager that has finished preparing or from
    // a runner that skips its shutdown steps.
    if (o().mSubSystems.previous())
        return go(*this, [this] { o().mSubSystems.current()->sendTerminate(); });
    // The second pass waits for the whole first one, so no manager is terminated while another is
    // still preparing. It sends the same event, which now means the terminate step because the
    // runners rest in TerminationPrepared.
    return go(chart().terminating, [this] {
        traceMaster("******** Terminate *********");
        o().mSubSystems.last();
        o().mSubSystems.current()->sendTerminate();
    });
}

OMTakeResult CSystemMGR::Chart::CSystemMGR_Terminating::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    // A runner that has reported here is about to delete itself and must not be sent anything
    // more. The cursor moves off it before the next request.
    if (o().mSubSystems.previous())
        return go(*this, [this] { o().mSubSystems.current()->sendTerminate(); });
    return go(chart().pause, [] { traceMaster("*********** Bye ************"); });
}

// ---- singleton ------------------------------------------------------------

void CSystemMGR::createInstance()
{
    // A second call fails the assertion and leaves the existing instance as it is.
    if (gInstance.load() != nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    // Created before the behaviour starts, because Pause signals this flag and runSystem() returns
    // at once without it.
    gTerminated.store(OMOSFactory::instance()->createEventFlag());
    auto* manager = new CSystemMGR();
    gInstance.store(manager);
    const bool started = manager->startBehavior();
    ZEL_ASSERT(started);
}

CSystemMGR* CSystemMGR::getInstance()
{
    CSystemMGR* manager = gInstance.load();
    // Null is still returned if execution goes on after the assertion. Callers that may come
    // before createInstance() ask hasInstance() first.
    ZEL_ASSERT(manager != nullptr);
    return manager;
}

bool CSystemMGR::hasInstance() { return gInstance.load() != nullptr; }

void registerSubSystem(SYMI::ISubSystemMGR* manager)
{
    // Without an instance the registration is dropped silently, and the manager is not taken over.
    if (CSystemMGR::hasInstance())
        CSystemMGR::getInstance()->registerSubSystem(manager);
}

void resolveRelation(SYMI::ISubSystemMGR* manager)
{
    if (CSystemMGR::hasInstance())
        CSystemMGR::getInstance()->resolveRelation(manager);
}

void CSystemMGR::runSystem()
{
    CSystemMGR* manager = getInstance();
    OMOSEventFlag* flag = gTerminated.load();
    if (manager == nullptr || flag == nullptr)
        return;
    // Ends the registration, so the managers have to be registered before this call.
    manager->post(new evSYMSubSystemsRegistered());
    flag->wait(-1);
    // The manager is neither deleted nor used after the wait, because the framework deletes it on
    // its own. Clearing the pointer makes later free-function calls do nothing.
    gInstance.store(nullptr);
    delete gTerminated.exchange(nullptr);
}

void runSystem() { CSystemMGR::runSystem(); }

CSystemMGR::CSystemMGR()
    : OMReactive(nullptr)
    , mLastDone(nowStamp())
{
    // Both counts are fixed here. Adding or removing a name behind either function fails the
    // assertion until the number is adapted.
    ZEL_ASSERT(SYMI::countRunModeNames() == 10);
    ZEL_ASSERT(SYMI::countSubModeNames() == 216);

    mChart.make(*this);
    setDeleteOnTerminate(true);
}

CSystemMGR::~CSystemMGR() = default;

// ---- operations of any thread ---------------------------------------------

void CSystemMGR::post(OMEvent* event)
{
    // The confirmations and requests the steps hang on (see the runner).
    event->setTakenWhenFull(true);
    const bool queued = gen(event);
    ZEL_ASSERT(queued);
}

void CSystemMGR::registerSubSystem(SYMI::ISubSystemMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    if (manager == nullptr)
        return;
    {
        OMGuard guard(mLock);
        // Recorded before the event is posted, so isSubSystemRegistered() answers true from here
        // on, although the runner is made later on this object's thread.
        mRegisteredNames[manager->getName()] = true;
    }
    post(new evSYMRegisterSubSystem(manager));
}

bool CSystemMGR::isSubSystemRegistered(const std::string& name)
{
    OMGuard guard(mLock);
    auto it = mRegisteredNames.find(name);
    return it != mRegisteredNames.end() && it->second;
}

void CSystemMGR::resolveRelation(SYMI::ISubSystemMGR* manager)
{
    // The relations are settled once the configuration phase begins, and a later request is
    // dropped without notice.
    if (mRelationsResolved.load())
        return;
    post(new evSYMResolveRelation(manager));
}

void CSystemMGR::receiveEvChangeRunMode(
    SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::IChangeRunModeCB* callback)
{
    // Returns without waiting. The mode master learns the outcome by callback: onRunModeEntered()
    // once the mode is set, or onChangeRunModeRejected() while another change is under way.
    post(new evSYMChangeRunMode(runMode, subMode, callback));
}

void CSystemMGR::terminate() { post(new evSYMTerminate()); }

void CSystemMGR::registerModeMaster(SYMI::IChangeRunModeCB* callback) { post(new evSYMRegisterModeMaster(callback)); }

void CSystemMGR::onDone()
{
    // Stamped before posting, so that the latency traced by sendNextStep() includes the time the
    // done spent in the queue.
    mLastDone.store(nowStamp());
    post(new evSYMDone());
}

void CSystemMGR::onFatalError() { post(new evSYMFatalError()); }

// ---- routines of the chart ------------------------------------------------

void CSystemMGR::addRunner(SYMI::ISubSystemMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    if (manager == nullptr)
        return;
    // The runner takes the manager over, starts its own behaviour while being constructed, and
    // reports its steps to this object.
    mSubSystems.append(new CSubSystemRunner(manager, this));
}

void CSystemMGR::sendNextStep()
{
    // Counts from the last done or, for the very first step, from the construction of this object,
    // so a slow registration shows up here as latency.
    const std::int32_t ms = elapsedUs(mLastDone.load(), nowStamp()) / 1000;
    if (ms >= kStepLatencyTraceMs)
        traceMaster("Sending next step after " + std::to_string(ms) + " ms");
    if (CSubSystemRunner* runner = mSubSystems.current())
        runner->sendNextStep();
}

void CSystemMGR::enterRunMode()
{
    // Serves the first run mode and later changes alike, and relies on the caller having set both
    // mode members.
    traceMaster("******** Entering " + SYMI::getRunModeText(mRunMode, mSubMode) + " *********");
    startPhase();
    mSubSystems.first();
    if (CSubSystemRunner* runner = mSubSystems.current())
        runner->sendEnterRunMode(mRunMode, mSubMode);
}

void CSystemMGR::beginPhase()
{
    mSubSystems.first();
    sendNextStep();
}

void CSystemMGR::beginResolving()
{
    // The opening round of ResolvingRelations: place the cursor, ask, mark. The state repeats the
    // same sequence at each done.
    mSubSystems.findFirstUnresolved();
    sendNextStep();
    mSubSystems.markCurrentResolved();
}

void CSystemMGR::reportInitializationDone()
{
    // Without a mode master the boot still ends in Started, and the system stays there until a
    // request with a null callback, a fatal error or a shutdown.
    if (mModeMaster != nullptr)
        mModeMaster->onInitializationDone();
    else
        traceLine(TCSI::eTraceWarning, TCSI::eKindDefault, "!!!!! No Modemaster set !!!!!");
}

// One clock serves the phases in turn, so a phase that did not restart it would also count the
// time of the one before.
void CSystemMGR::startPhase() { mPhaseStart = nowStamp(); }

void CSystemMGR::tracePhaseEnd(const char* phase)
{
    // Cut to whole milliseconds: 1234567 microseconds are traced as 1234 ms.
    const std::int32_t ms = elapsedUs(mPhaseStart, nowStamp()) / 1000;
    traceMaster(std::string(phase) + " elapsed " + std::to_string(ms) + " ms");
}

std::string CSystemMGR::nameAtCursor() const
{
    CSubSystemRunner* runner = mSubSystems.current();
    return runner != nullptr ? runner->getManager()->getName() : std::string();
}

bool CSystemMGR::takeModeMaster(OMEvent& ev)
{
    if (ev.getId() != evSYMRegisterModeMaster::kId)
        return false;
    // The event carries no name, so the trace names the manager at the cursor, whose step is under
    // way. The name fits as long as a mode master registers during its own step.
    registerModeMasterAtCursor(as<evSYMRegisterModeMaster>(ev).callback);
    return true;
}

void CSystemMGR::registerModeMasterAtCursor(SYMI::IChangeRunModeCB* callback)
{
    // The first callback that is not null is kept. A further registration, even of the same
    // callback, changes nothing and is traced as a warning.
    if (mModeMaster == nullptr) {
        traceMaster("Modemaster in this session is: " + nameAtCursor());
        mModeMaster = callback;
    } else {
        traceLine(TCSI::eTraceWarning, TCSI::eKindDefault,
            "Multiple modemasters! The modemaster '" + nameAtCursor() + "' will be ignored");
    }
}

void CSystemMGR::handleFatalError()
{
    // Runners still in Registered do not take this event; those in Booting or Running close their
    // step and inform their manager.
    mSubSystems.forEach([](CSubSystemRunner& runner) { runner.sendFatalError(); });
    traceLine(TCSI::eTraceFatalError, TCSI::eKindDefault,
        "******* Fatal Error ******** in " + SYMI::getRunModeText(mRunMode, mSubMode));
    // Comes after the fatal line, so that this line is already handed over when the trace is
    // drained. A missing controller is tolerated.
    if (TCSI::ITraceController* controller = TCSI::getTraceController())
        controller->drain();
}

} // namespace SYM

#include "frame/sym/csystemmgr.h"

#include <atomic>

#include "frame/sym/csubsystemrunner.h"
#include "frame/sym/symevents.h"
#include "frame/sym/symtrace.h"
#include "frame/symi/ichangerunmodecb.h"
#include "frame/symi/isubsystemmgr.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/OMOSFactory.h"
#include "trace/tcsi/itracecontroller.h"
#include "trace/tcsi/tcsiassert.h"

namespace SYM {

namespace {
std::atomic<CSystemMGR*> gInstance{nullptr};
// Released at the end of the shutdown; runSystem waits on it.
std::atomic<OMOSEventFlag*> gTerminated{nullptr};

void traceMaster(const std::string& text)
{
    traceLine(TCSI::eTraceInfo, TCSI::eKindMaster, text);
}

template <class T>
const T& as(const OMEvent& ev)
{
    return static_cast<const T&>(ev);
}
} // namespace

// ---- states ---------------------------------------------------------------

class CSystemMGR_ROOT : public OMComponentState {
public:
    explicit CSystemMGR_ROOT(CSystemMGR& o) : OMComponentState(o) {}
};

template <class Base>
class CSystemMGRState : public Base {
public:
    CSystemMGRState(CSystemMGR& o, OMState* parent) : Base(o, parent), o_(o) {}

protected:
    CSystemMGR& o_;
};

class CSystemMGR_WaitOnFirstSubSystemRegister : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_WaitOnSubSystemRegister : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_BootingSubSystems : public CSystemMGRState<OMOrState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void entryAction() override
    {
        traceMaster("***** Create SubSystem *****");
        o_.mSubSystems.first();
        o_.sendNextStep();
    }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_CreatingSubSystems : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void entryAction() override { o_.startPhase(); }
    void exitAction() override { o_.tracePhaseEnd("CreatingSubSystems"); }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_ResolvingRelations : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void entryAction() override
    {
        o_.startPhase();
        traceLine(TCSI::eTraceWarning, TCSI::eKindMaster, std::string(78, '+'));
        traceLine(TCSI::eTraceWarning, TCSI::eKindMaster, "+++++++ Starting Application +++++++");
        traceLine(TCSI::eTraceWarning, TCSI::eKindMaster,
                  "+++++++ " + o_.mVersion.getFullVersionString() + " +++++++");
    }
    void exitAction() override { o_.tracePhaseEnd("ResolvingRelations"); }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_ReadingConfiguration : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void entryAction() override { o_.startPhase(); }
    void exitAction() override { o_.tracePhaseEnd("ReadingConfigurations"); }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_Initializing : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void entryAction() override { o_.startPhase(); }
    void exitAction() override { o_.tracePhaseEnd("Initializing"); }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_Calibrating : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void entryAction() override { o_.startPhase(); }
    void exitAction() override { o_.tracePhaseEnd("Calibrating"); }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_Postcalibrating : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void entryAction() override { o_.startPhase(); }
    void exitAction() override { o_.tracePhaseEnd("PostCalibrating"); }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

namespace {
void ignoreForeignMaster()
{
    traceLine(TCSI::eTraceWarning, TCSI::eKindDefault, "a unregistered modemaster will be ignored...");
}
} // namespace

class CSystemMGR_Started : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    OMTakeResult handleEvent(OMEvent& ev) override;
};

namespace {
// A request while a change is under way.
bool rejectChange(OMEvent& ev, SYMI::IChangeRunModeCB* modeMaster)
{
    if (ev.getId() != evSYMChangeRunMode::kId)
        return false;
    SYMI::IChangeRunModeCB* callback = as<evSYMChangeRunMode>(ev).callback;
    ZEL_ASSERT(callback == modeMaster);
    if (callback != nullptr)
        callback->onChangeRunModeRejected();
    return true;
}
} // namespace

class CSystemMGR_SettingRunMode : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void exitAction() override { o_.tracePhaseEnd("EnteringRunMode"); }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_RunModeSet : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void entryAction() override
    {
        if (o_.mModeMaster != nullptr)
            o_.mModeMaster->onRunModeEntered(o_.mRunMode, o_.mSubMode);
    }
    void exitAction() override { o_.startPhase(); }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_PrepareModeChange : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void exitAction() override { o_.tracePhaseEnd("PreparingModeChange"); }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_FatalErrorOccured : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_Terminate : public CSystemMGRState<OMOrState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void entryAction() override
    {
        traceMaster("**** Prepare Terminate *****");
        o_.mSubSystems.last();
        if (CSubSystemRunner* runner = o_.mSubSystems.current())
            runner->sendTerminate();
    }
    void enterDefault() override;
};

class CSystemMGR_PrepareTermination : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_Terminating : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSystemMGR_Pause : public CSystemMGRState<OMLeafState> {
public:
    using CSystemMGRState::CSystemMGRState;
    void entryAction() override { o_.mPauseTimeout = o_.scheduleTimeout(CSystemMGR::kPauseMs); }
    void exitAction() override { o_.cancelTimeout(o_.mPauseTimeout); }
    OMTakeResult handleEvent(OMEvent& ev) override;
};

OMTakeResult CSystemMGR_WaitOnFirstSubSystemRegister::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMRegisterSubSystem::kId) {
        SYMI::ISubSystemMGR* manager = as<evSYMRegisterSubSystem>(ev).manager;
        o_.changeState(*this, *o_.mWaitOnSubSystemRegister, [this, manager] {
            if (THM::CThreadMGR* threads = THM::CThreadMGR::getInstance())
                threads->registerNamedThread(o_.getThread(), "SYM");
            o_.mPriorityBooster.attach(o_.getThread());
            o_.addRunner(manager);
        });
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evSYMSubSystemsRegistered::kId) {
        // Nothing to boot: wait for the terminate request.
        o_.changeState(*this, *o_.mFatalErrorOccured);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSystemMGR_WaitOnSubSystemRegister::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMRegisterSubSystem::kId) {
        o_.addRunner(as<evSYMRegisterSubSystem>(ev).manager);
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evSYMSubSystemsRegistered::kId) {
        if (o_.mSubSystems.isEmpty())
            o_.changeState(*this, *o_.mFatalErrorOccured);
        else
            o_.changeState(*this, *o_.mBootingSubSystems);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSystemMGR_BootingSubSystems::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMFatalError::kId) {
        o_.changeState(*this, *o_.mFatalErrorOccured, [this] { o_.handleFatalError(); });
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evSYMTerminate::kId) {
        o_.changeState(*this, *o_.mTerminate);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSystemMGR_CreatingSubSystems::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    if (o_.mSubSystems.next()) {
        o_.sendNextStep();
    } else {
        o_.changeState(*this, *o_.mResolvingRelations, [this] {
            traceMaster("**** Resolve Relations *****");
            o_.mSubSystems.findFirstUnresolved();
            o_.sendNextStep();
            o_.mSubSystems.markCurrentResolved();
        });
    }
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_ResolvingRelations::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMResolveRelation::kId) {
        o_.mSubSystems.moveInFrontOfCurrent(as<evSYMResolveRelation>(ev).manager);
        return OMTakeResult::Consumed;
    }
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    if (o_.mSubSystems.findFirstUnresolved()) {
        o_.sendNextStep();
        o_.mSubSystems.markCurrentResolved();
    } else {
        o_.changeState(*this, *o_.mReadingConfiguration, [this] {
            o_.mRelationsResolved.store(true);
            traceMaster("**** Read Configuration ****");
            o_.mSubSystems.first();
            o_.sendNextStep();
        });
    }
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_ReadingConfiguration::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    if (o_.mSubSystems.next()) {
        o_.sendNextStep();
    } else {
        o_.changeState(*this, *o_.mInitializing, [this] {
            traceMaster("******** Initialize ********");
            o_.mSubSystems.first();
            o_.sendNextStep();
        });
    }
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_Initializing::handleEvent(OMEvent& ev)
{
    if (o_.takeModeMaster(ev))
        return OMTakeResult::Consumed;
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    if (o_.mSubSystems.next()) {
        o_.sendNextStep();
    } else {
        o_.changeState(*this, *o_.mCalibrating, [this] {
            o_.mSubSystems.sendSystemInitialized();
            traceMaster("******** Calibrate *********");
            o_.mSubSystems.first();
            o_.sendNextStep();
        });
    }
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_Calibrating::handleEvent(OMEvent& ev)
{
    if (o_.takeModeMaster(ev))
        return OMTakeResult::Consumed;
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    if (o_.mSubSystems.next()) {
        o_.sendNextStep();
    } else {
        o_.changeState(*this, *o_.mPostcalibrating, [this] {
            o_.mSubSystems.sendSystemCalibrated();
            traceMaster("**** PostCalibrate ***");
            o_.mSubSystems.first();
            o_.sendNextStep();
        });
    }
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_Postcalibrating::handleEvent(OMEvent& ev)
{
    if (o_.takeModeMaster(ev))
        return OMTakeResult::Consumed;
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    if (o_.mSubSystems.next()) {
        o_.sendNextStep();
    } else {
        o_.changeState(*this, *o_.mStarted, [this] {
            o_.mSubSystems.sendSystemCalibrated();
            traceMaster("**** Initialization done ***");
            if (o_.mModeMaster != nullptr)
                o_.mModeMaster->onInitializationDone();
            else
                traceLine(TCSI::eTraceWarning, TCSI::eKindDefault,
                          "!!!!! No Modemaster set !!!!!");
        });
    }
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_Started::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSYMChangeRunMode::kId)
        return OMTakeResult::NotConsumed;
    const auto& request = as<evSYMChangeRunMode>(ev);
    if (request.callback != o_.mModeMaster) {
        ignoreForeignMaster();
        return OMTakeResult::Consumed;
    }
    const auto runMode = request.runMode;
    const auto subMode = request.subMode;
    o_.changeState(*this, *o_.mSettingRunMode, [this, runMode, subMode] {
        o_.mRunMode = runMode;
        o_.mSubMode = subMode;
        o_.enterRunMode();
    });
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_SettingRunMode::handleEvent(OMEvent& ev)
{
    if (rejectChange(ev, o_.mModeMaster))
        return OMTakeResult::Consumed;
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    if (o_.mSubSystems.next()) {
        o_.mSubSystems.current()->sendEnterRunMode(o_.mRunMode, o_.mSubMode);
    } else {
        o_.changeState(*this, *o_.mRunModeSet, [this] {
            traceMaster("********** Start ***********");
            // The start step reports nothing back.
            o_.mSubSystems.forEach([](CSubSystemRunner& runner) { runner.sendNextStep(); });
        });
    }
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_RunModeSet::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSYMChangeRunMode::kId)
        return OMTakeResult::NotConsumed;
    const auto& request = as<evSYMChangeRunMode>(ev);
    if (request.callback != o_.mModeMaster) {
        ignoreForeignMaster();
        return OMTakeResult::Consumed;
    }
    const auto runMode = request.runMode;
    const auto subMode = request.subMode;
    o_.changeState(*this, *o_.mPrepareModeChange, [this, runMode, subMode] {
        traceMaster("*** Preparing Mode Change **");
        o_.mRunMode = runMode;
        o_.mSubMode = subMode;
        o_.mSubSystems.last();
        o_.mSubSystems.current()->sendPrepareModeChange(runMode, subMode);
    });
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_PrepareModeChange::handleEvent(OMEvent& ev)
{
    if (rejectChange(ev, o_.mModeMaster))
        return OMTakeResult::Consumed;
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    if (o_.mSubSystems.previous())
        o_.mSubSystems.current()->sendPrepareModeChange(o_.mRunMode, o_.mSubMode);
    else
        o_.changeState(*this, *o_.mSettingRunMode, [this] { o_.enterRunMode(); });
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_FatalErrorOccured::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMTerminate::kId) {
        o_.changeState(*this, *o_.mTerminate);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSystemMGR_PrepareTermination::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    if (o_.mSubSystems.previous()) {
        o_.changeState(*this, *this, [this] { o_.mSubSystems.current()->sendTerminate(); });
    } else {
        o_.changeState(*this, *o_.mTerminating, [this] {
            traceMaster("******** Terminate *********");
            o_.mSubSystems.last();
            o_.mSubSystems.current()->sendTerminate();
        });
    }
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_Terminating::handleEvent(OMEvent& ev)
{
    if (ev.getId() != evSYMDone::kId)
        return OMTakeResult::NotConsumed;
    if (o_.mSubSystems.previous())
        o_.changeState(*this, *this, [this] { o_.mSubSystems.current()->sendTerminate(); });
    else
        o_.changeState(*this, *o_.mPause, [] { traceMaster("*********** Bye ************"); });
    return OMTakeResult::Consumed;
}

OMTakeResult CSystemMGR_Pause::handleEvent(OMEvent& ev)
{
    if (!isTimeoutFor(ev, o_.mPauseTimeout))
        return OMTakeResult::NotConsumed;
    o_.mPauseTimeout = {};
    exitState();
    // Deleted by the framework once this step is over; runSystem may
    // return as soon as the flag is set, so the flag comes last.
    o_.markTerminated();
    if (OMOSEventFlag* flag = gTerminated.load())
        flag->signal();
    return OMTakeResult::Consumed;
}

void CSystemMGR_Terminate::enterDefault()
{
    enterState();
    if (o_.mSubSystems.isEmpty()) {
        traceMaster("******** Terminate *********");
        traceMaster("*********** Bye ************");
        o_.mPause->enterDefault();
    } else {
        o_.mPrepareTermination->enterDefault();
    }
}

// ---- singleton ------------------------------------------------------------

void CSystemMGR::createInstance()
{
    if (gInstance.load() != nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    gTerminated.store(OMOSFactory::instance()->createEventFlag());
    auto* manager = new CSystemMGR();
    gInstance.store(manager);
    const bool started = manager->startBehavior();
    ZEL_ASSERT(started);
}

CSystemMGR* CSystemMGR::getInstance()
{
    CSystemMGR* manager = gInstance.load();
    ZEL_ASSERT(manager != nullptr);
    return manager;
}

bool CSystemMGR::hasInstance()
{
    return gInstance.load() != nullptr;
}

void CSystemMGR::runSystem()
{
    CSystemMGR* manager = getInstance();
    OMOSEventFlag* flag = gTerminated.load();
    if (manager == nullptr || flag == nullptr)
        return;
    manager->post(new evSYMSubSystemsRegistered());
    flag->wait(-1);
    gInstance.store(nullptr);
    delete gTerminated.exchange(nullptr);
}

void runSystem()
{
    CSystemMGR::runSystem();
}

CSystemMGR::CSystemMGR()
    : OMReactive(nullptr)
    , mLastDone(nowStamp())
{
    ZEL_ASSERT(SYMI::countRunModeNames() == 10);
    ZEL_ASSERT(SYMI::countSubModeNames() == 216);

    mRoot = std::make_unique<CSystemMGR_ROOT>(*this);
    mWaitOnFirstSubSystemRegister =
        std::make_unique<CSystemMGR_WaitOnFirstSubSystemRegister>(*this, mRoot.get());
    mWaitOnSubSystemRegister =
        std::make_unique<CSystemMGR_WaitOnSubSystemRegister>(*this, mRoot.get());
    mBootingSubSystems = std::make_unique<CSystemMGR_BootingSubSystems>(*this, mRoot.get());
    OMState* booting = mBootingSubSystems.get();
    mCreatingSubSystems = std::make_unique<CSystemMGR_CreatingSubSystems>(*this, booting);
    mResolvingRelations = std::make_unique<CSystemMGR_ResolvingRelations>(*this, booting);
    mReadingConfiguration = std::make_unique<CSystemMGR_ReadingConfiguration>(*this, booting);
    mInitializing = std::make_unique<CSystemMGR_Initializing>(*this, booting);
    mCalibrating = std::make_unique<CSystemMGR_Calibrating>(*this, booting);
    mPostcalibrating = std::make_unique<CSystemMGR_Postcalibrating>(*this, booting);
    mStarted = std::make_unique<CSystemMGR_Started>(*this, booting);
    mSettingRunMode = std::make_unique<CSystemMGR_SettingRunMode>(*this, booting);
    mRunModeSet = std::make_unique<CSystemMGR_RunModeSet>(*this, booting);
    mPrepareModeChange = std::make_unique<CSystemMGR_PrepareModeChange>(*this, booting);
    mFatalErrorOccured = std::make_unique<CSystemMGR_FatalErrorOccured>(*this, mRoot.get());
    mTerminate = std::make_unique<CSystemMGR_Terminate>(*this, mRoot.get());
    mPrepareTermination = std::make_unique<CSystemMGR_PrepareTermination>(*this, mTerminate.get());
    mTerminating = std::make_unique<CSystemMGR_Terminating>(*this, mTerminate.get());
    mPause = std::make_unique<CSystemMGR_Pause>(*this, mTerminate.get());
    mRoot->setDefaultChild(mWaitOnFirstSubSystemRegister.get());
    mBootingSubSystems->setDefaultChild(mCreatingSubSystems.get());
    mTerminate->setDefaultChild(mPrepareTermination.get());
    setRootState(mRoot.get());
    setDeleteOnTerminate(true);
}

CSystemMGR::~CSystemMGR() = default;

// ---- operations of any thread ---------------------------------------------

void CSystemMGR::post(OMEvent* event)
{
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
    if (mRelationsResolved.load())
        return;
    post(new evSYMResolveRelation(manager));
}

void CSystemMGR::receiveEvChangeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                        SYMI::IChangeRunModeCB* callback)
{
    post(new evSYMChangeRunMode(runMode, subMode, callback));
}

void CSystemMGR::terminate()
{
    post(new evSYMTerminate());
}

void CSystemMGR::registerModeMaster(SYMI::IChangeRunModeCB* callback)
{
    post(new evSYMRegisterModeMaster(callback));
}

void CSystemMGR::onDone()
{
    mLastDone.store(nowStamp());
    post(new evSYMDone());
}

void CSystemMGR::onFatalError()
{
    post(new evSYMFatalError());
}

// ---- routines of the chart ------------------------------------------------

void CSystemMGR::addRunner(SYMI::ISubSystemMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    if (manager == nullptr)
        return;
    mSubSystems.append(new CSubSystemRunner(manager, this));
}

void CSystemMGR::sendNextStep()
{
    const std::int32_t ms = elapsedUs(mLastDone.load(), nowStamp()) / 1000;
    if (ms >= kStepLatencyTraceMs)
        traceMaster("Sending next step after " + std::to_string(ms) + " ms");
    if (CSubSystemRunner* runner = mSubSystems.current())
        runner->sendNextStep();
}

void CSystemMGR::enterRunMode()
{
    traceMaster("******** Entering " + SYMI::getRunModeText(mRunMode, mSubMode) + " *********");
    startPhase();
    mSubSystems.first();
    if (CSubSystemRunner* runner = mSubSystems.current())
        runner->sendEnterRunMode(mRunMode, mSubMode);
}

void CSystemMGR::startPhase()
{
    mPhaseStart = nowStamp();
}

void CSystemMGR::tracePhaseEnd(const char* phase)
{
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
    registerModeMasterAtCursor(as<evSYMRegisterModeMaster>(ev).callback);
    return true;
}

void CSystemMGR::registerModeMasterAtCursor(SYMI::IChangeRunModeCB* callback)
{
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
    mSubSystems.forEach([](CSubSystemRunner& runner) { runner.sendFatalError(); });
    traceLine(TCSI::eTraceFatalError, TCSI::eKindDefault,
              "******* Fatal Error ******** in " + SYMI::getRunModeText(mRunMode, mSubMode));
    if (TCSI::ITraceController* controller = TCSI::getTraceController())
        controller->drain();
}

} // namespace SYM

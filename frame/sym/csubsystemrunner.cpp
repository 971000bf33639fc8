#include "frame/sym/csubsystemrunner.h"

#include "frame/sym/symevents.h"
#include "frame/sym/symtrace.h"
#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/isubsystemmgr.h"
#include "trace/tcsi/tcsiassert.h"

namespace SYM {

// ---- states ---------------------------------------------------------------

class CSubSystemRunner_ROOT : public OMComponentState {
public:
    explicit CSubSystemRunner_ROOT(CSubSystemRunner& o) : OMComponentState(o) {}
};

class CSubSystemRunner_Registered : public OMLeafState {
public:
    CSubSystemRunner_Registered(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_Booting : public OMOrState {
public:
    CSubSystemRunner_Booting(CSubSystemRunner& o, OMState* parent)
        : OMOrState(o, parent), o_(o) {}
    void enterDefault() override;
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_SubSystemCreated : public OMLeafState {
public:
    CSubSystemRunner_SubSystemCreated(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_RelationsResolved : public OMLeafState {
public:
    CSubSystemRunner_RelationsResolved(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_ConfigurationRead : public OMLeafState {
public:
    CSubSystemRunner_ConfigurationRead(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_NEXTHelperState : public OMLeafState {
public:
    CSubSystemRunner_NEXTHelperState(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_Running : public OMOrState {
public:
    CSubSystemRunner_Running(CSubSystemRunner& o, OMState* parent)
        : OMOrState(o, parent), o_(o) {}
    void enterDefault() override;
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_Initializing : public OMLeafState {
public:
    CSubSystemRunner_Initializing(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_Calibrating : public OMLeafState {
public:
    CSubSystemRunner_Calibrating(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_ModeChangePrepared : public OMLeafState {
public:
    CSubSystemRunner_ModeChangePrepared(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_EnteringRunMode : public OMLeafState {
public:
    CSubSystemRunner_EnteringRunMode(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_RunModeEntered : public OMLeafState {
public:
    CSubSystemRunner_RunModeEntered(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_FatalErrorOccured : public OMLeafState {
public:
    CSubSystemRunner_FatalErrorOccured(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    void entryAction() override
    {
        o_.closeStep();
        o_.mManager->onSystemFatalError();
    }
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_TerminationPrepared : public OMLeafState {
public:
    CSubSystemRunner_TerminationPrepared(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    void entryAction() override
    {
        o_.closeStep();
        o_.prepareTerminateStep();
    }
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

class CSubSystemRunner_Terminating : public OMLeafState {
public:
    static constexpr unsigned kTerminateDelayMs = 5;

    CSubSystemRunner_Terminating(CSubSystemRunner& o, OMState* parent)
        : OMLeafState(o, parent), o_(o) {}
    void entryAction() override { o_.mTerminateTimeout = o_.scheduleTimeout(kTerminateDelayMs); }
    void exitAction() override
    {
        o_.cancelTimeout(o_.mTerminateTimeout);
        o_.mOwner->onDone();
    }
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSubSystemRunner& o_;
};

OMTakeResult CSubSystemRunner_Registered::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMNextStep::kId) {
        // The default entry of Booting runs the create step.
        o_.changeState(*this, *o_.mBooting);
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evSYMTerminate::kId) {
        // A shutdown before the boot got here: nothing to wait for.
        o_.changeState(*this, *o_.mTerminationPrepared);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_Booting::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMFatalError::kId) {
        o_.changeState(*this, *o_.mFatalErrorOccured);
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evSYMTerminate::kId) {
        o_.changeState(*this, *o_.mTerminationPrepared);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_SubSystemCreated::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMNextStep::kId) {
        // A failed step stays here; the system manager goes on to its
        // fatal-error state.
        if (o_.resolveStep())
            o_.changeState(*this, *o_.mRelationsResolvedState);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_RelationsResolved::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMNextStep::kId) {
        if (o_.readConfigurationStep())
            o_.changeState(*this, *o_.mConfigurationRead);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_ConfigurationRead::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMNextStep::kId) {
        o_.changeState(*this, *o_.mNEXTHelperState);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_NEXTHelperState::handleEvent(OMEvent& ev)
{
    if (ev.getId() == OMNullEventId) {
        // Out of Booting; the default entry of Running initialises.
        o_.changeState(*this, *o_.mRunning);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_Running::handleEvent(OMEvent& ev)
{
    switch (ev.getId()) {
    case evSYMSystemCalibrated::kId:
        o_.mManager->onSystemCalibrated();
        return OMTakeResult::Consumed;
    case evSYMSystemInitialized::kId:
        o_.systemInitialized();
        return OMTakeResult::Consumed;
    case evSYMTerminate::kId:
        o_.changeState(*this, *o_.mTerminationPrepared);
        return OMTakeResult::Consumed;
    case evSYMFatalError::kId:
        o_.changeState(*this, *o_.mFatalErrorOccured);
        return OMTakeResult::Consumed;
    default:
        return OMTakeResult::NotConsumed;
    }
}

OMTakeResult CSubSystemRunner_Initializing::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMNextStep::kId) {
        o_.changeState(*this, *o_.mCalibrating, [this] { o_.calibrateStep(); });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_Calibrating::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMNextStep::kId) {
        o_.changeState(*this, *o_.mModeChangePrepared, [this] { o_.postCalibrateStep(); });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_ModeChangePrepared::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMEnterRunMode::kId) {
        const auto& request = static_cast<const evSYMEnterRunMode&>(ev);
        const auto runMode = request.runMode;
        const auto subMode = request.subMode;
        o_.changeState(*this, *o_.mEnteringRunMode,
                       [this, runMode, subMode] { o_.enterRunModeStep(runMode, subMode); });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_EnteringRunMode::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMNextStep::kId) {
        o_.changeState(*this, *o_.mRunModeEntered, [this] { o_.startStep(); });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_RunModeEntered::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMPrepareModeChange::kId) {
        const auto& request = static_cast<const evSYMPrepareModeChange&>(ev);
        const auto runMode = request.runMode;
        const auto subMode = request.subMode;
        o_.changeState(*this, *o_.mModeChangePrepared, [this, runMode, subMode] {
            o_.prepareModeChangeStep(runMode, subMode);
        });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_FatalErrorOccured::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMTerminate::kId) {
        o_.changeState(*this, *o_.mTerminationPrepared);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_TerminationPrepared::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSYMTerminate::kId) {
        o_.changeState(*this, *o_.mTerminating, [this] { o_.terminateStep(); });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult CSubSystemRunner_Terminating::handleEvent(OMEvent& ev)
{
    if (isTimeoutFor(ev, o_.mTerminateTimeout)) {
        o_.mTerminateTimeout = {};
        // Leaving reports the step done; the framework then deletes the
        // runner, and the manager with it, on this thread.
        exitState();
        o_.markTerminated();
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

void CSubSystemRunner_Booting::enterDefault()
{
    enterState();
    o_.createStep();
    o_.mSubSystemCreated->enterDefault();
}

void CSubSystemRunner_Running::enterDefault()
{
    enterState();
    o_.initializeStep();
    o_.mInitializing->enterDefault();
}

// ---- runner ---------------------------------------------------------------

CSubSystemRunner::CSubSystemRunner(SYMI::ISubSystemMGR* manager, SYMI::IManagerCB* owner)
    : OMReactive(manager != nullptr ? manager->getThread() : nullptr)
    , mManager(manager)
    , mOwner(owner)
    , mName(manager != nullptr ? manager->getName() : std::string())
{
    ZEL_ASSERT(manager != nullptr);
    mRoot = std::make_unique<CSubSystemRunner_ROOT>(*this);
    mRegistered = std::make_unique<CSubSystemRunner_Registered>(*this, mRoot.get());
    mBooting = std::make_unique<CSubSystemRunner_Booting>(*this, mRoot.get());
    mSubSystemCreated = std::make_unique<CSubSystemRunner_SubSystemCreated>(*this, mBooting.get());
    mRelationsResolvedState =
        std::make_unique<CSubSystemRunner_RelationsResolved>(*this, mBooting.get());
    mConfigurationRead = std::make_unique<CSubSystemRunner_ConfigurationRead>(*this, mBooting.get());
    mNEXTHelperState = std::make_unique<CSubSystemRunner_NEXTHelperState>(*this, mBooting.get());
    mRunning = std::make_unique<CSubSystemRunner_Running>(*this, mRoot.get());
    mInitializing = std::make_unique<CSubSystemRunner_Initializing>(*this, mRunning.get());
    mCalibrating = std::make_unique<CSubSystemRunner_Calibrating>(*this, mRunning.get());
    mModeChangePrepared =
        std::make_unique<CSubSystemRunner_ModeChangePrepared>(*this, mRunning.get());
    mEnteringRunMode = std::make_unique<CSubSystemRunner_EnteringRunMode>(*this, mRunning.get());
    mRunModeEntered = std::make_unique<CSubSystemRunner_RunModeEntered>(*this, mRunning.get());
    mFatalErrorOccured = std::make_unique<CSubSystemRunner_FatalErrorOccured>(*this, mRoot.get());
    mTerminationPrepared =
        std::make_unique<CSubSystemRunner_TerminationPrepared>(*this, mRoot.get());
    mTerminating = std::make_unique<CSubSystemRunner_Terminating>(*this, mRoot.get());
    mRoot->setDefaultChild(mRegistered.get());
    mBooting->setDefaultChild(mSubSystemCreated.get());
    mRunning->setDefaultChild(mInitializing.get());
    setRootState(mRoot.get());

    mPriorityBooster.attach(getThread());
    setDeleteOnTerminate(true);
    const bool started = startBehavior();
    ZEL_ASSERT(started);
}

CSubSystemRunner::~CSubSystemRunner()
{
    delete mManager;
}

void CSubSystemRunner::post(OMEvent* event, bool assertRefusal)
{
    const bool queued = gen(event);
    if (assertRefusal)
        ZEL_ASSERT(queued);
}

void CSubSystemRunner::sendNextStep()
{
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

void CSubSystemRunner::sendSystemCalibrated()
{
    post(new evSYMSystemCalibrated(), true);
}

void CSubSystemRunner::sendSystemInitialized()
{
    post(new evSYMSystemInitialized(), true);
}

void CSubSystemRunner::sendTerminate()
{
    post(new evSYMTerminate(), true);
}

void CSubSystemRunner::sendFatalError()
{
    post(new evSYMFatalError(), false);
}

void CSubSystemRunner::onDone()
{
    if (!mStepOpen.exchange(false))
        return;
    traceStepDuration();
    mOwner->onDone();
}

void CSubSystemRunner::onFatalError()
{
    if (!mStepOpen.exchange(false))
        return;
    traceStepDuration();
    mOwner->onFatalError();
}

std::optional<std::string> CSubSystemRunner::formatStepDuration(const std::string& name,
                                                                const std::string& activity,
                                                                std::int32_t stepUs,
                                                                std::int32_t waitUs)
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
    mStepOpen.store(true);
}

void CSubSystemRunner::closeStep()
{
    mStepOpen.store(false);
}

void CSubSystemRunner::traceStepDuration()
{
    const std::uint64_t now = nowStamp();
    const std::uint64_t start = mStepStart;
    const std::uint64_t request = mRequestTime.load();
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
SYMI::CConfirmationTokenPtr newToken(SYMI::IManagerCB* owner)
{
    return SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(owner));
}
} // namespace

void CSubSystemRunner::initializeStep()
{
    beginStep("doInitialize()", "Initializing");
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
    traceStepDuration();
    // The start step reports nothing back.
    closeStep();
}

void CSubSystemRunner::prepareModeChangeStep(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    beginStep("doPrepareModeChange()", "PreparingModeChange");
    mManager->doPrepareModeChange(runMode, subMode, newToken(this));
}

void CSubSystemRunner::prepareTerminateStep()
{
    // Straight to the system manager: no duration is traced.
    mActivity.clear();
    mManager->doPrepareTerminate(newToken(mOwner));
}

void CSubSystemRunner::terminateStep()
{
    mActivity.clear();
    mManager->doTerminate();
}

void CSubSystemRunner::systemInitialized()
{
    mStepStart = nowStamp();
    mManager->onSystemInitialized();
    const std::int32_t ms = elapsedUs(mStepStart, nowStamp()) / 1000;
    if (ms >= 6)
        traceLine(TCSI::eTraceInfo, TCSI::eKindSlave,
                  mName + "->onSystemInitialized() elapsed " + std::to_string(ms) + " ms");
}

} // namespace SYM

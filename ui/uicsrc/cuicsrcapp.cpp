/*
 * Builds and runs the parts behind the service screens, and returns the machine to service idle
 * after a confirmed test step. create makes the parts once, startRunMode readies them for each
 * mode entered, and release takes them down so that create can run again. Test commands go to the
 * script runner only when the application's mode and the announced mode agree; a start that comes
 * too early waits in one slot, which the next mode entry or announcement empties. The test-mode
 * handler works beside this as a small state chart fed by two messages.
 */
#include "ui/uicsrc/cuicsrcapp.h"

#include "frame/mmu/ctypedevent.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uiceby/cuiactionebycalibrate.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsrc/cuicsrcmodelptstatusfactory.h"
#include "ui/uicsrc/cuicsrcmodelstate.h"
#include "ui/uicsrc/cuicsrcmodelttacalibration.h"
#include "ui/uicsrc/cuicsrcmodelvsrdirection.h"
#include "ui/uicsrc/cuicsrcptuserconfirmationfactory.h"
#include "ui/uicsrc/cuicsrcscriptrunner.h"
#include "ui/uicsrc/uicsrctrace.h"
#include "ui/uicutil/cuiactionalterparameterfactory.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelkeystate.h"
#include "ui/uicutil/cuisystemmodeactions.h"
#include "ui/uicutil/cuivfmactiondelegator.h"

#include <utility>

namespace UICSrc {

namespace {

    // The last announced run mode is one of the test run modes.
    bool inTestRunMode(std::int32_t& runMode, std::int32_t& subMode)
    {
        runMode = CUICSrcScriptRunner::kNoRunMode;
        subMode = 0;
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        // Both modes are handed back even when the result is false; the callers below compare them
        // themselves.
        return runMode == CUICSrcAppParts::kService || runMode == CUICSrcAppParts::kProductionTest;
    }

    // The category a sub mode's tests sew; 0 for none.
    std::int32_t testCategory(std::int32_t runMode, std::int32_t subMode)
    {
        switch (subMode) {
        case 98:
            return 12;
        case 109:
            // Sub mode 109 is the one case that depends on the run mode: 11 in run mode 2,
            // otherwise 13.
            return runMode == CUICSrcAppParts::kService ? 11 : 13;
        case 164:
            return 14;
        default:
            return 0;
        }
    }

} // namespace

// Test-mode handler. Its events, in its own id space, are made by its
// receivers and dispatched at once on its thread.

// A system-mode change was requested, by any sender.
class toChangeSystemMode_CTestModeHandler_Event
    : public MMU::CTypedEvent<toChangeSystemMode_CTestModeHandler_Event, 31000, 0, CTestModeHandler> {
public:
    ZEL_EVENT(toChangeSystemMode_CTestModeHandler_Event)
};

// The operator confirmed a test step, OK or cancelled.
class toUserConfirmed_CTestModeHandler_Event
    : public MMU::CTypedEvent<toUserConfirmed_CTestModeHandler_Event, 31001, 0, CTestModeHandler> {
public:
    ZEL_EVENT(toUserConfirmed_CTestModeHandler_Event)
};

// ROOT { waitingForUserConfirmation (initial), userConfirmed (150 ms), systemModeNotReset }
struct CTestModeHandler::Chart : OMChart<CTestModeHandler, Chart> {
    using OMChart::OMChart;

    class CTestModeHandler_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CTestModeHandler_waitingForUserConfirmation : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toUserConfirmed_CTestModeHandler_Event::kId)
                return go(chart().userConfirmed);
            // A mode request with no confirmation before it needs no watching. The handler's own
            // reset request is of this type too, and in this state it starts nothing.
            if (ev.getId() == toChangeSystemMode_CTestModeHandler_Event::kId)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestModeHandler_userConfirmed : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kSettleMs; }
        OMTakeResult onTimeout() override { return go(chart().systemModeNotReset); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Somebody else has already moved the machine on, so the reset is dropped. Without
            // this the handler would overrule the newly requested mode.
            if (ev.getId() == toChangeSystemMode_CTestModeHandler_Event::kId)
                return go(chart().waitingForUserConfirmation);
            // A second confirmation during the wait makes no new transition, so it does not lead
            // to a second reset.
            if (ev.getId() == toUserConfirmed_CTestModeHandler_Event::kId)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestModeHandler_systemModeNotReset : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The null event carries the chart straight through this state, with no message
            // needed. The reset runs as the action of that transition, once for each expired wait.
            if (ev.getId() == OMNullEventId)
                return go(chart().waitingForUserConfirmation, [this] { o().resetSystemMode(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // The root has to be declared first: members are built in this order, and the three states
    // take it in their constructors.
    CTestModeHandler_ROOT root { *this };
    CTestModeHandler_waitingForUserConfirmation waitingForUserConfirmation { *this, root, OMInitial };
    CTestModeHandler_userConfirmed userConfirmed { *this, root };
    CTestModeHandler_systemModeNotReset systemModeNotReset { *this, root };
};

CTestModeHandler::CTestModeHandler(OMThread* thread)
    : OMReactive(thread)
{
    // The chart must exist before startBehavior, which enters the initial state.
    mChart.make(*this);
    OMReactive::startBehavior();
}

// Defined here because Chart is a complete type only in this file.
CTestModeHandler::~CTestModeHandler() = default;

void CTestModeHandler::onMessage(const MACI::CMsgMACChangeSystemMode&)
{
    // The event lives on the stack, so it must be dispatched before this method returns and never
    // queued.
    toChangeSystemMode_CTestModeHandler_Event event;
    dispatchNow(event);
}

void CTestModeHandler::onMessage(const SRCI::CMsgSRCTestUserConfirmed&)
{
    toUserConfirmed_CTestModeHandler_Event event;
    dispatchNow(event);
}



void CTestModeHandler::resetSystemMode()
{
    // Outside the test run modes a late confirmation moves nothing.
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    if (inTestRunMode(runMode, subMode))
        mSender.send(CUICSrcAppParts::kService, 1);
}

// The parts.

CUICSrcAppParts::CUICSrcAppParts() = default;

CUICSrcAppParts::~CUICSrcAppParts()
{
    // Never ended as a child: it would delete itself then.
    if (mSaveRestore != nullptr)
        mSaveRestore->terminate();
    mSaveRestore = nullptr;
    release();
}

// Takes one reference to a part and notes how to give it back. release runs these notes later, so
// a part passed through here must not be deleted or released anywhere else on behalf of this
// class.
template <class T> T* CUICSrcAppParts::keep(T* part)
{
    part->addRef();
    mReleases.push_back([part] { part->release(); });
    return part;
}

bool CUICSrcAppParts::create(UICI::IUISubApp& app)
{
    if (mCreated)
        return true;
    // Set before the parts are made, so a second call returns at once and cannot make them twice.
    // release clears it again.
    mCreated = true;
    UICI::CUIThingContainer& children = app.getContainer();
    UICI::CUIParameters* parameters = &app.getParameters();
    OMThread* thread = app.OMReactive::getThread();

    mTestMode = std::make_unique<CTestModeHandler>(thread);
    mApp = &app;
    // From here on an announcement can call runEarlyCommand while mRunner is still null, which is
    // why that method checks for it.
    mAnnouncements = std::make_unique<CAnnouncements>(*this);
    children.addThing(mState = keep(new CUICSrcModelState(thread)));
    children.addThing(mStep = keep(new CUICSrcModelStep(thread)));
    children.addThing(mStartStop = keep(new CUICSrcModelStartStop(thread)));
    children.addThing(mStartStep = keep(new CUICSrcModelStartStep(thread)));
    // The container stays until its owner deletes it.
    mApplyAndSave = new UICUtil::CUIActionParamApplyAndSave();
    mApplyAndSave->addRef();
    // This action does not go through keep, because giving back the reference does not delete it.
    // The note therefore deletes it as well, and captures this instead of the pointer so that it
    // can clear the member.
    mReleases.push_back([this] {
        mApplyAndSave->release();
        delete mApplyAndSave;
        mApplyAndSave = nullptr;
    });
    children.addThing(mApplyAndSave);
    children.addThing(mClearTemporary = keep(new UICUtil::CUIActionParamClearSettings(kTempLayer)));
    mKeyStates = std::make_unique<UICUtil::CUIModelKeyState::CUIModelKeyStateFactory>();
    // The container gets a plain pointer while the unique_ptr keeps ownership, here and for the
    // other factories. The children must therefore have ended before release resets these members.
    children.addThing(mKeyStates.get());
    children.addThing(mSubMode = keep(new UICUtil::CUIModelSYMSubMode()));
    mPTStatus = std::make_unique<CUICSrcModelPTStatusFactory>(thread);
    children.addThing(mPTStatus.get());
    mConfirmations = std::make_unique<CUICSrcPTUserConfirmationFactory>(thread);
    children.addThing(mConfirmations.get());
    mDelegator = std::make_unique<UICUtil::CUIVFMActionDelegator>(thread);
    children.addThing(mDelegator.get());
    mModeFactory = std::make_unique<UICUtil::CUIActionInvokeSYMModeFactory>();
    children.addThing(mModeFactory.get());
    // Not counted through keep: this action deletes itself when the container terminates it, and a
    // kept reference would be given back on a dead object.
    mSaveRestore = new UICUtil::CUIActionSaveRestoreParams(parameters);
    children.addThing(mSaveRestore);
    mAlterParameters = std::make_unique<UICUtil::CUIActionAlterParameterFactory>();
    children.addThing(mAlterParameters.get());
    children.addThing(mEbyCalibrate = keep(new UICEby::CUIActionEbyCalibrate()));
    mControl = std::make_unique<UICSew::CUICSewControl>(thread);
    children.addThing(mControl.get());
    children.addThing(mFootPosition = keep(new CUICSrcModelFootControlPosition(parameters)));
    children.addThing(mKickBack = keep(new CUICSrcModelFootControlKickBack(parameters)));
    // Action i resets scope kResetScopes[i]; getFactoryResetAction finds an action by that shared
    // index, so the two arrays must stay in step.
    for (std::size_t i = 0; i < kResetScopes.size(); ++i)
        children.addThing(mResets[i] = keep(new UICUtil::CUIActionParamResetAllToFactory(kResetScopes[i])));
    for (std::int32_t i = 0; i < 2; ++i)
        children.addThing(mDirections[i] = keep(new CUICSrcModelVSRDirection(parameters, i)));
    children.addThing(mTTA = keep(new CUICSrcModelTTACalibration()));
    // The creator is optional, and either pointer it returns may be null. Only the progress model
    // gets a reference here; the thing is just added as a child.
    if (mReferencePointCreator) {
        mReferencePoint = mReferencePointCreator(app);
        if (mReferencePoint.thing != nullptr)
            children.addThing(mReferencePoint.thing);
        if (mReferencePoint.model != nullptr)
            keep(mReferencePoint.model);
    }
    // The runner and the previous-mode action are no children of the container. The reference
    // taken by keep is what holds them until release.
    mRunner = keep(new CUICSrcScriptRunner());
    mPreviousMode = keep(new UICUtil::CUIActionChangeToPreviousSystemMode());
    return true;
}

// May run more than once, as the terminating children, the application's destructor and the
// destructor of this class all lead here. A second run finds an empty list and null pointers and
// does nothing. The children have to be ended first, since the container still points to these
// parts.
void CUICSrcAppParts::release()
{
    // The counted parts in reverse order of making; then the owned ones.
    std::vector<std::function<void()>> releases;
    // The list is emptied before any note runs, so a nested call cannot give the same reference
    // back twice.
    releases.swap(mReleases);
    // The previous-mode action and the runner, made last, go first; the state model goes last.
    for (auto it = releases.rbegin(); it != releases.rend(); ++it)
        (*it)();
    mSaveRestore = nullptr;
    mControl.reset();
    mAlterParameters.reset();
    mModeFactory.reset();
    mDelegator.reset();
    mConfirmations.reset();
    mPTStatus.reset();
    mKeyStates.reset();
    mTestMode.reset();
    mAnnouncements.reset();
    mEarlyCommand.reset();
    mApp = nullptr;
    mState = nullptr;
    mStep = nullptr;
    mStartStop = nullptr;
    mStartStep = nullptr;
    mClearTemporary = nullptr;
    mSubMode = nullptr;
    mEbyCalibrate = nullptr;
    mFootPosition = nullptr;
    mKickBack = nullptr;
    mResets = {};
    mDirections = {};
    mTTA = nullptr;
    mReferencePoint = {};
    mRunner = nullptr;
    mPreviousMode = nullptr;
    mCreated = false;
}

// The order matters: old answers, confirmations and text are cleared first, then the sewing
// control is made ready, and only then may a waiting command start a script. Run earlier, the
// script would lose its first results to the resets.
void CUICSrcAppParts::startRunMode(std::int32_t runMode, std::int32_t subMode)
{
    if (!mCreated)
        return;
    mState->resetResponse();
    mStartStop->resetResponse();
    mStartStep->resetResponse();
    mStep->resetResponse();
    mConfirmations->resetConfirmations();
    mRunner->clearText();
    if (subMode >= 0 && subMode <= 2)
        mRunner->runScript(runMode, subMode, SRCI::CMsgSRCTestCommand::eStop);
    // Sub modes 20 to 22 shut the sewing control down. testCategory gives 0 for them, so nothing
    // below selects a category on a control that has just been shut down.
    if (subMode >= 20 && subMode <= 22) {
        mControl->deinitialize(UICI::CUIConfirmationTokenPtr());
    } else {
        mControl->initialize(UICI::CUIConfirmationTokenPtr());
        mControl->start();
    }
    const std::int32_t category = testCategory(runMode, subMode);
    // The category is selected only when it differs from the current one. Run mode 2 with sub mode
    // 109 asks for 11, and entering it again with 11 still set selects nothing.
    if (category != 0 && mControl->getStitchCategory() != category)
        mControl->selectStitchCategory(
            category, PARI::makeParameter(kCatalogNodeIndex, new PARI::CVariant(std::int32_t { 1 })), true);
    std::int32_t announcedRun = 0;
    std::int32_t announcedSub = 0;
    // The result is not needed, only the two modes it fills in: runEarlyCommand checks the run
    // mode itself.
    inTestRunMode(announcedRun, announcedSub);
    runEarlyCommand(announcedRun, announcedSub);
    // What a run of the whole process shows of the entry.
    traceText(TCSI::eTraceInfo,
        "UISubAppService: run mode " + std::to_string(runMode) + ", sub mode " + std::to_string(subMode) + " entered");
}

void CUICSrcAppParts::onTestCommand(const UICI::IUISubApp& app, std::int32_t command)
{
    // Before create and after release there is no runner, and a command is dropped.
    if (mRunner == nullptr)
        return;
    if (command != SRCI::CMsgSRCTestCommand::eStop) {
        // Every listener hears every command: a start meant for another
        // screen's test runs nothing here.
        std::int32_t runMode = 0;
        std::int32_t subMode = 0;
        // One side in a test run mode is enough to go on, because the other may still follow. With
        // neither there, the command is not kept.
        if (!inTestRunMode(runMode, subMode) && app.getRunMode() != kService && app.getRunMode() != kProductionTest)
            return;
        // With the application in 4/109 and the machine still announced as 2/1, a Start is held
        // here together with both pairs. The slot holds one command, so a later one replaces it.
        if (runMode != app.getRunMode() || subMode != app.getSubMode()) {
            mEarlyCommand = SEarlyCommand { runMode, subMode, app.getRunMode(), app.getSubMode(), command };
            return;
        }
    }
    mRunner->runScript(app.getRunMode(), app.getSubMode(), command);
}

void CUICSrcAppParts::runEarlyCommand(std::int32_t announcedRun, std::int32_t announcedSub)
{
    // The next entry or announcement decides: a command never waits longer.
    if (!mEarlyCommand || mApp == nullptr || mRunner == nullptr)
        return;
    // The slot is emptied before anything is decided. The command gets this one chance, and a call
    // that comes back here while the script starts cannot run it again.
    const SEarlyCommand early = *std::exchange(mEarlyCommand, std::nullopt);
    const std::int32_t runMode = mApp->getRunMode();
    const std::int32_t subMode = mApp->getSubMode();
    if (runMode != announcedRun || subMode != announcedSub)
        return;
    // The mode both sides now share must be one of the two seen when the command came. For a Start
    // held at application 4/109 and announced 2/1, agreement on 4/109 or on 2/1 runs it, while
    // agreement on 4/98 drops it.
    const bool wasAnnounced = runMode == early.announcedRun && subMode == early.announcedSub;
    const bool wasEntered = runMode == early.appRun && subMode == early.appSub;
    if ((wasAnnounced || wasEntered) && (runMode == kService || runMode == kProductionTest))
        mRunner->runScript(runMode, subMode, early.command);
}

UICUtil::CUIModelKeyState* CUICSrcAppParts::createKeyStateModel(std::uint16_t keyFunction) const
{
    // The member has the base type because the header only forward-declares the class around the
    // factory. create stores exactly this factory type, which makes the cast valid; before create
    // the pointer is null and so is the result.
    auto* factory = static_cast<UICUtil::CUIModelKeyState::CUIModelKeyStateFactory*>(mKeyStates.get());
    return factory != nullptr ? factory->createKeyStateModel(keyFunction) : nullptr;
}

UICUtil::CUIActionParamResetAllToFactory* CUICSrcAppParts::getFactoryResetAction(std::int32_t scope) const
{
    for (std::size_t i = 0; i < kResetScopes.size(); ++i)
        if (kResetScopes[i] == scope)
            return mResets[i];
    return nullptr;
}

void CUICSrcAppParts::bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action)
{
    // A binding made before create is not remembered, so keys have to be bound after it.
    if (mDelegator != nullptr && action != nullptr)
        mDelegator->addAction(keyFunction, action);
}

void CUICSrcAppParts::bindRepeat(
    std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action)
{
    if (mDelegator != nullptr && action != nullptr)
        mDelegator->addRepeatAction(pressId, releaseId, intervalMs, action);
}

void CUICSrcAppParts::setKeyFunctionsEnabled(bool enabled)
{
    // Without a delegator the setting is lost; a later create does not apply it.
    if (mDelegator != nullptr)
        mDelegator->setActionsEnabled(enabled);
}

void CUICSrcAppParts::setSubModeModel(std::int32_t subMode)
{
    if (mSubMode != nullptr)
        mSubMode->setSubMode(subMode);
}

} // namespace UICSrc

/*
 * Builds the part of a sewing sub-application that is not a screen, passes calls on to it while it
 * runs and takes it apart in a fixed order. create makes the control first, because several later
 * parts keep its raw pointer, and hands the parts to the sub-application's container as children.
 * Each counted part leaves a step in mReleases, which release runs backwards before it resets the
 * owned parts. Methods that call into a part check it for null first, so before create or after
 * release they leave that part alone. The thumbnail sizes and the parts factories are shared
 * beyond one object and are not undone by release.
 */
#include "ui/uicsew/cuicsewapp.h"

#include <optional>

#include "trace/tcsi/tracetypes.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uicsew/cuiactionsewcontrol.h"
#include "ui/uicsew/cuiactionsewshowsolvaro.h"
#include "ui/uicsew/cuiactionsewstitchsettings.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewerrorhandler.h"
#include "ui/uicsew/cuicsewmodelfootlist.h"
#include "ui/uicsew/cuicsewmodelhaslengthcontrolfeature.h"
#include "ui/uicsew/cuicsewmodelismanualsegmentfeatureactive.h"
#include "ui/uicsew/cuicsewmodelpresserfootwarning.h"
#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uicsew/cuicsewmodelstitchwidth.h"
#include "ui/uicsew/cuicsewmodelvsrbackkicktogglestart.h"
#include "ui/uicsew/cuicsewmodelvsrmode.h"
#include "ui/uicsew/cuicsewsolvaro.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewwin.h"
#include "ui/uicsew/cuistitcheditorpartsfactory.h"
#include "ui/uicsew/uicsewtrace.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifactionselectvalue.h"
#include "ui/uuii/iuuiwindowmanager.h"

namespace UICSew {

namespace {

    // The combination thumbnail is set from the screen once per process.
    bool gThumbnailSet = false;

} // namespace

CUICSewAppParts::CUICSewAppParts() = default;

// If release has already run, mSaveRestore is null here and terminate is not called a second time
// on an action that the ending children have deleted.
CUICSewAppParts::~CUICSewAppParts()
{
    // Never ended as a child: it would delete itself then.
    if (mSaveRestore != nullptr)
        mSaveRestore->terminate();
    // terminate has deleted the action, so the pointer is dangling until it is cleared.
    mSaveRestore = nullptr;
    release();
}

// Clears the guard only: the sizes keep their values until the next initialize computes them
// again.
void CUICSewAppParts::resetProcessSettings() { gThumbnailSet = false; }

// Takes the extra reference and queues its return in one step, so the two cannot get out of
// balance. part must not be null. The template is defined in this source file and can therefore be
// used only here.
template <class T> T* CUICSewAppParts::keep(T* part)
{
    part->addRef();
    // The pointer is captured by value: the step still works if the member that holds the part has
    // changed meanwhile.
    mReleases.push_back([part] { part->release(); });
    return part;
}

// A second call before release changes nothing and returns true. release clears the mark, so a
// later create builds a fresh set.
bool CUICSewAppParts::create(UICI::IUISubApp& app)
{
    if (mCreated)
        return true;
    mCreated = true;
    UICI::CUIThingContainer& children = app.getContainer();
    UICI::CUIParameters* parameters = &app.getParameters();

    // The preview, the history, the stitch editor and the USB-stick device
    // of the sewing screens, unless a test stands in for them.
    if (CUICSewControl::getPartsFactory() == nullptr)
        CUICSewControl::setPartsFactory(&CUICSewStitchSnapshotPartsFactory::getInstance());
    // Only an empty slot is filled, so a factory installed earlier stays. The slots keep their
    // factories after release, and the next create finds them set.
    if (CUICSewWin::getPartsFactory() == nullptr)
        CUICSewWin::setPartsFactory(&CUIStitchEditorPartsFactory::getInstance());
    // The control has to exist before the actions below, whose constructor asserts on a null
    // control.
    mControl = std::make_unique<CUICSewControl>(app.OMReactive::getThread());
    CUICSewControl* control = mControl.get();
    children.addThing(control);
    // The pattern of most lines below: make the part, take a reference, store the typed pointer
    // for the getters, then add the part as a child.
    children.addThing(mAddPersonal = keep(new CUIActionSewAddPatternToPersonalProgram(control)));
    children.addThing(mRemovePersonal = keep(new CUIActionSewRemovePatternFromPersonalProgram(control)));
    children.addThing(mOverwrite = keep(new CUIActionSewModeOverwriteCombination(control)));
    children.addThing(mLoadNew = keep(new CUIActionSewModeLoadNewCombination(control)));
    children.addThing(mDelete = keep(new CUIActionSewModeDeleteCombination(control)));
    children.addThing(mEscape = keep(new CUIActionSewEscape(control)));
    children.addThing(mRemovePattern = keep(new CUIActionSewRemovePattern(control)));
    children.addThing(mRemoveAll = keep(new CUIActionSewRemoveAllPatterns(control)));
    // The containers stay until their owner deletes them.
    mApplyAndSave = new UICUtil::CUIActionParamApplyAndSave();
    mApplyAndSave->addRef();
    // Captures this instead of the pointer because the step also has to clear the member. The
    // reference goes back before the delete, and the delete is explicit because returning the
    // reference does not end this object.
    mReleases.push_back([this] {
        mApplyAndSave->release();
        delete mApplyAndSave;
        mApplyAndSave = nullptr;
    });
    children.addThing(mApplyAndSave);
    mRevertAndSave = new UICUtil::CUIActionParamRevertAndSave();
    mRevertAndSave->addRef();
    mReleases.push_back([this] {
        mRevertAndSave->release();
        delete mRevertAndSave;
        mRevertAndSave = nullptr;
    });
    children.addThing(mRevertAndSave);
    children.addThing(mPresserFootWarning = keep(new CUICSewModelPresserFootWarning(parameters)));
    // Owned by a unique pointer, so it needs no release step; the container gets a borrowed
    // pointer.
    mDelegator = std::make_unique<UICUtil::CUIVFMActionDelegator>(app.OMReactive::getThread());
    children.addThing(mDelegator.get());
    children.addThing(mSubMode = keep(new UICUtil::CUIModelSYMSubMode()));
    children.addThing(mRunMode = keep(new UICUtil::CUIModelSYMRunMode()));
    children.addThing(mPreviousRunMode = keep(new UICUtil::CUIModelSYMPreviousRunMode()));
    mModeFactory = std::make_unique<UICUtil::CUIActionInvokeSYMModeFactory>();
    children.addThing(mModeFactory.get());
    children.addThing(mStitchWidth = keep(new CUICSewModelStitchWidth(parameters)));
    children.addThing(mStitchLength = keep(new CUICSewModelStitchLength(parameters)));
    // Not passed through keep: ending it as a child deletes it, and a queued release step would
    // then touch a deleted object.
    mSaveRestore = new UICUtil::CUIActionSaveRestoreParams(parameters);
    children.addThing(mSaveRestore);
    children.addThing(mHasLengthControl = keep(new CUICSewModelHasLengthControlFeature(parameters)));
    children.addThing(mManualSegment = keep(new CUICSewModelIsManualSegmentFeatureActive(parameters)));
    children.addThing(mRewind = keep(new CUIActionSewRewindToStart()));
    children.addThing(mSaveSettings = keep(new CUIActionSewSaveStitchSettings()));
    children.addThing(mResetSettings = keep(new CUIActionSewResetStitchSettings()));
    children.addThing(mClearSettings = keep(new CUIActionSewClearStitchSettings(control)));
    // The advice model comes before the action that shows it, since that action asserts on a null
    // model.
    children.addThing(mAdvice = keep(new CUICSewSolvaro(control)));
    children.addThing(mShowAdvice = keep(new CUIActionSewShowSolvaro(mAdvice)));
    children.addThing(mFootList = keep(new CUICSewModelFootList()));
    children.addThing(mInactive = keep(new UICUtil::CUIModelValue(0.0F, 1.0F, 0.0F)));
    // Not added to the container, so ending the children does not reach it; only release lets it
    // go.
    mErrorHandler = std::make_unique<CUICSewErrorHandler>();
    return true;
}

// Expects the children to have ended already. It may run more than once: the second time the list
// is empty, the pointers are null and nothing is given back twice.
void CUICSewAppParts::release()
{
    // The counted parts in reverse order of making; then the owned ones.
    std::vector<std::function<void()>> releases;
    // The list is emptied before any step runs, so a nested call of release during a step finds
    // nothing to repeat.
    releases.swap(mReleases);
    // Going backwards, the show-advice action is let go before the advice model it points to, and
    // both before the control.
    for (auto it = releases.rbegin(); it != releases.rend(); ++it)
        (*it)();
    mErrorHandler.reset();
    // Cleared without terminate: the action deleted itself when the children ended, or the
    // destructor has just ended it.
    mSaveRestore = nullptr;
    mModeFactory.reset();
    mDelegator.reset();
    // The stitch-regulator mode model outlives the screens: it must not reach
    // a control that is gone when a mode change arrives during the stop.
    CUICSewModelVSRMode* vsrMode = CUICSewModelVSRMode::findInstance();
    // The mode model is changed only if it still points to this control; one set up since by
    // another sub-application keeps its own.
    if (vsrMode != nullptr && vsrMode->getSewControl() == mControl.get())
        vsrMode->setSewControl(nullptr);
    // The last owned part to go, after the parts that keep its raw pointer have been released.
    mControl.reset();
    // The null values make the getters and the null checks tell the truth after the end. The two
    // settings containers are missing here because their own steps clear them.
    mAddPersonal = nullptr;
    mRemovePersonal = nullptr;
    mOverwrite = nullptr;
    mLoadNew = nullptr;
    mDelete = nullptr;
    mEscape = nullptr;
    mRemovePattern = nullptr;
    mRemoveAll = nullptr;
    mPresserFootWarning = nullptr;
    mSubMode = nullptr;
    mRunMode = nullptr;
    mPreviousRunMode = nullptr;
    mStitchWidth = nullptr;
    mStitchLength = nullptr;
    mHasLengthControl = nullptr;
    mManualSegment = nullptr;
    mRewind = nullptr;
    mSaveSettings = nullptr;
    mResetSettings = nullptr;
    mClearSettings = nullptr;
    mAdvice = nullptr;
    mShowAdvice = nullptr;
    mFootList = nullptr;
    mInactive = nullptr;
    mCreated = false;
}

void CUICSewAppParts::initialize(UICI::CUIConfirmationTokenPtr)
{
    if (!gThumbnailSet) {
        // Set before the work, so a later initialize, also from another sub-application, does not
        // overwrite sizes that setViewSettings has put in since.
        gThumbnailSet = true;
        std::int32_t width = 0;
        std::int32_t height = 0;
        UUII::IUUIWindowManager::getProcessScreenSize(width, height);
        // Multiplies before dividing to keep the precision of the integer division: a 1280 by 800
        // screen gives 960 and 88, the fraction of 88.9 being dropped.
        CUICSewSettings::combinationThumbnailWidth = width * 3 / 4;
        CUICSewSettings::combinationThumbnailHeight = height / 9;
    }
    setTransition(1);
}

void CUICSewAppParts::deinitialize(UICI::CUIConfirmationTokenPtr) { setTransition(1); }

// On entry the previous run mode gets the same value as the current one, so the two models do not
// differ until one of them is set again. The trace shows inactive as -1 when there is no
// transition model.
void CUICSewAppParts::startRunMode(std::int32_t runMode, std::int32_t subMode)
{
    if (mRunMode != nullptr)
        mRunMode->setRunMode(runMode);
    if (mPreviousRunMode != nullptr)
        mPreviousRunMode->setRunMode(runMode);
    if (mSubMode != nullptr)
        mSubMode->setSubMode(subMode);
    // The transition model drops to 0 after the mode models are written, so whoever reacts to it
    // reads the new modes.
    setTransition(0);
    // What a run of the whole process shows of the entry.
    traceText(TCSI::eTraceInfo,
        "UISubAppSewing: run mode " + std::to_string(runMode) + ", sub mode " + std::to_string(subMode)
            + " entered, inactive "
            + std::to_string(static_cast<int>(mInactive != nullptr ? mInactive->getValue() : -1.0F)));
}

void CUICSewAppParts::setTransition(std::int32_t value)
{
    if (mInactive != nullptr)
        mInactive->setValue(static_cast<float>(value));
}

// Without a delegator or an action the binding is dropped silently, so bind after create.
void CUICSewAppParts::bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action)
{
    if (mDelegator != nullptr && action != nullptr)
        mDelegator->addAction(keyFunction, action);
}

// The same rule as for a single key function: a call before create or with a null action leaves no
// binding.
void CUICSewAppParts::bindRepeat(
    std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action)
{
    if (mDelegator != nullptr && action != nullptr)
        mDelegator->addRepeatAction(pressId, releaseId, intervalMs, action);
}

void CUICSewAppParts::setKeyFunctionsEnabled(bool enabled)
{
    if (mDelegator != nullptr)
        mDelegator->setActionsEnabled(enabled);
}

// Writes shared settings, so the last caller decides for all sewing screens. If the process's
// first initialize comes afterwards, it replaces the combination pair with the sizes from the
// screen; the pattern pair stays.
void CUICSewAppParts::setViewSettings(const SViewSettings& settings)
{
    CUICSewSettings::screensBuilt = true;
    CUICSewSettings::combinationThumbnailWidth = settings.snapshotWidth;
    CUICSewSettings::combinationThumbnailHeight = settings.snapshotHeight;
    CUICSewSettings::patternThumbnailWidth = settings.thumbnailWidth;
    CUICSewSettings::patternThumbnailHeight = settings.thumbnailHeight;
    // The width adapter's range for every sewing screen: the frames set it
    // as they initialise. Settings without one leave the parameter's own.
    UICI::setScaleXMaxOverride(settings.scaleXStepSet ? std::optional<float>(settings.scaleXStep) : std::nullopt);
}

void CUICSewAppParts::setMaxHistoryStitches(std::int32_t count)
{
    if (mControl != nullptr)
        mControl->setHistoryCapacity(count);
}

void CUICSewAppParts::selectStartCategory(std::int32_t category)
{
    if (mControl != nullptr)
        mControl->selectInitialCategory(category, false);
}

// The instance of the first model is made on the given thread. The mode model then borrows the
// control, a link that release cuts; without a control it is set to null.
void CUICSewAppParts::setUpStitchRegulatorModels(OMThread* thread)
{
    CUICSewModelVSRBackKickToggleStart::createInstance(thread);
    CUICSewModelVSRMode::getInstance()->setSewControl(mControl.get());
}

// Needs no part, so unlike its neighbours it also works before create.
UICI::IUIAction* CUICSewAppParts::createRewindToStartAction() { return new CUIActionSewRewindToStart(); }

// Makes an action apart from the child in mClearSettings. It keeps the control's raw pointer and
// must not be executed after release.
UICI::IUIAction* CUICSewAppParts::createClearStitchSettingsAction()
{
    return mControl != nullptr ? new CUIActionSewClearStitchSettings(mControl.get()) : nullptr;
}

UICI::IUIAction* CUICSewAppParts::createSelectStitchCategoryAction(std::int32_t category)
{
    return mControl != nullptr ? CUICSewControl::CActionSelectStitchCategory::create(mControl.get(), category)
                               : nullptr;
}

UICI::IUIAction* CUICSewAppParts::createShowAdviceAction()
{
    return mAdvice != nullptr ? new CUIActionSewShowSolvaro(mAdvice) : nullptr;
}

// The action borrows the model from the control, so it must not outlive the control. The wrapper
// turns the inner value action into the action type that the callers take.
UICI::IUIAction* CUICSewAppParts::createSelectControlValueAction(float value)
{
    UIF::CUIFValueModel* model = mControl != nullptr ? mControl->getTutorialActiveModel() : nullptr;
    return model != nullptr ? new UICI::CUIActionAction(new UIF::CUIFActionSelectValue(model, value)) : nullptr;
}

} // namespace UICSew

/*
 * Shows a window while the machine is in a mode it is flagged for and hides it otherwise. A mode
 * message is checked against the flags, written into the two range models, and then opens or
 * closes the window. mCurrentSubMode holds the system mode behind the window, with kMachineState
 * standing for none, and it decides whether close really hides anything.
 */
#include "ui/uicutil/iuiwinsystemmode.h"

#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelobservables.h"
#include "ui/uicutil/cuiparamtracker.h"
#include "ui/uicutil/uicutilscreen.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <utility>

namespace UICUtil {

namespace {
    UIF::CUIFDefaultValueModel* rangeModel(float max)
    {
        // Returned with one reference taken, which the destructor drops.
        auto* model = new UIF::CUIFDefaultValueModel();
        model->addRef();
        model->setMin(0.0F);
        model->setMax(max);
        return model;
    }
} // namespace

IUIWinSystemMode::IUIWinSystemMode()
    : mRunModeModel(rangeModel(9.0F))
    , mSubModeModel(rangeModel(static_cast<float>(kMachineState)))
{
    KICI::CMsgKICKeyStateChanged::subscribe(this, kToggleKey, true, false);
}

IUIWinSystemMode::~IUIWinSystemMode()
{
    // Whatever it shows, the layout goes with the window.
    mCurrentSubMode = kMachineState;
    // Needs the sub mode reset above: with a system mode still set, close would only switch the
    // model back and leave the layout standing.
    close();
    UIF::dropReference(mRunModeModel);
    UIF::dropReference(mSubModeModel);
    // Others may still hold this action after the window is gone, so it is cut off from the window
    // before the reference is dropped.
    if (mShowMachineState != nullptr)
        mShowMachineState->detach();
    UIF::dropReference(mShowMachineState);
    UIF::dropReference(mTracker);
    // Its terminate step deletes it.
    if (mSaveRestore != nullptr)
        std::exchange(mSaveRestore, nullptr)->terminate();
}

bool IUIWinSystemMode::getModeFlag(std::int32_t index) const
{
    // An index out of range reads as not flagged, so a run mode from a message can be passed in
    // unchecked.
    return index >= 0 && index < kModeFlags && mModeFlags[static_cast<std::size_t>(index)];
}

void IUIWinSystemMode::setModeFlag(std::int32_t index, bool flag)
{
    if (index >= 0 && index < kModeFlags)
        mModeFlags[static_cast<std::size_t>(index)] = flag;
}

void IUIWinSystemMode::showWindow(UUII::IUUIWindowManager& windowManager)
{
    if (mShown)
        return;
    // Set even if buildLayout returns null; close then just clears it.
    mShown = true;
    mRoot = buildLayout();
    if (mRoot != nullptr) {
        auto* dialog = new UIF::CUIFDialog(mRoot);
        dialog->show(windowManager.getRootThing());
    }
}

void IUIWinSystemMode::close()
{
    if (!mShown)
        return;
    // If sub mode 4 is current and the machine state was toggled over it, the model goes back to 4
    // and the window stays open.
    if (mCurrentSubMode != kMachineState) {
        // A machine-state view over a system mode falls back to that mode.
        mSubModeModel->setValue(static_cast<float>(mCurrentSubMode));
        return;
    }
    mShown = false;
    if (mRoot != nullptr)
        mRoot->destroyLater();
    mRoot = nullptr;
}

void IUIWinSystemMode::toggleMachineState()
{
    if (mShown && mCurrentSubMode == kMachineState) {
        close();
        return;
    }
    // Only the model changes, not mCurrentSubMode, which is what lets close find the mode to
    // return to.
    mSubModeModel->setValue(static_cast<float>(kMachineState));
    showWindow(getScreenWindowManager());
}

UICI::IUIAction* IUIWinSystemMode::createModeAction(std::int32_t runMode, std::int32_t subMode)
{
    return new CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode(
        CUIActionInvokeSYMModeFactory::eChangeMode, runMode, subMode);
}

UICI::IUIAction* IUIWinSystemMode::getShowMachineStateAction()
{
    if (mShowMachineState == nullptr)
        UIF::assignReference(mShowMachineState, new CActionShowMachineState(this, "iuiwinsystemmode", __LINE__));
    return mShowMachineState;
}

CUIActionSaveRestoreParams* IUIWinSystemMode::getSaveRestoreParamsAction()
{
    // Held without a reference, unlike the tracker, and ended through terminate.
    if (mSaveRestore == nullptr)
        mSaveRestore = new CUIActionSaveRestoreParams(getParameters());
    return mSaveRestore;
}

CUIParamTracker* IUIWinSystemMode::getParamTrackerModel()
{
    if (mTracker == nullptr)
        UIF::assignReference(mTracker, new CUIParamTracker());
    return mTracker;
}

CUIModelObservables* IUIWinSystemMode::createObservablesModel() { return new CUIModelObservables(); }

void IUIWinSystemMode::onMessage(const MACI::CMsgMACSystemModeChanged& message)
{
    const std::int32_t runMode = message.mRunMode;
    const std::int32_t subMode = message.mSubMode;
    // The mode may come from outside: a sub mode beyond every flag has none.
    const bool subModeFlag
        = subMode >= 0 && subMode < kModeFlags - kSubModeOffset && getModeFlag(subMode + kSubModeOffset);
    // Either flag is enough. Run modes index the flags directly and sub modes start at
    // kSubModeOffset; the bound is tested before the offset is added, so a huge sub mode cannot
    // overflow.
    if (getModeFlag(runMode) || subModeFlag) {
        mRunModeModel->setValue(static_cast<float>(runMode));
        mSubModeModel->setValue(static_cast<float>(subMode));
        mCurrentSubMode = subMode;
        showWindow(getScreenWindowManager());
        return;
    }
    // Reset first, so that close takes the path that destroys the layout.
    mCurrentSubMode = kMachineState;
    close();
}

void IUIWinSystemMode::onMessage(const KICI::CMsgKICKeyStateChanged& message)
{
    if (message.mKeyCode == kToggleKey && message.mKeyPressed)
        toggleMachineState();
}

// Remembered for the pedal press, whose message is not read for an id.
void IUIWinSystemMode::onMessage(const WFCI::CMsgWFCNewFootControlDetected& message) { mDetectedId = message.mID; }

void IUIWinSystemMode::onMessage(const WFCI::CMsgWFCNewFootControlPedalPressed&)
{
    // The pedal press is the operator's yes to the control just detected.
    if (mCurrentSubMode == kPairFootControlSubMode)
        send(true, mDetectedId);
}

} // namespace UICUtil

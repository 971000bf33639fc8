/*
 * Joins an owner of the sewing parts to a template that mixes it into a sub-application class. The
 * template forwards its calls to one CUICSewAppParts member, so the work on the parts is written
 * once while the base class and the action enumeration vary. Subclasses reach the life cycle
 * through the protected base steps, and createBase has to come first because it makes the parts.
 * The container holds borrowed pointers to them, so the children must end before release;
 * terminateChildren and the destructor both keep that order. After release the part getters return
 * null until the next create.
 */
#pragma once

#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuisubapp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
// Declarations are enough here because the parts are held by pointer. Code that calls into a part
// has to include that part's own header.
class CUIActionInvokeSYMModeFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamRevertAndSave;
class CUIActionSaveRestoreParams;
class CUIModelSYMPreviousRunMode;
class CUIModelSYMRunMode;
class CUIModelSYMSubMode;
class CUIModelValue;
class CUIVFMActionDelegator;
} // namespace UICUtil

namespace UICSew {

class CUIActionSewAddPatternToPersonalProgram;
class CUIActionSewClearStitchSettings;
class CUIActionSewEscape;
class CUIActionSewModeDeleteCombination;
class CUIActionSewModeLoadNewCombination;
class CUIActionSewModeOverwriteCombination;
class CUIActionSewRemoveAllPatterns;
class CUIActionSewRemovePattern;
class CUIActionSewRemovePatternFromPersonalProgram;
class CUIActionSewResetStitchSettings;
class CUIActionSewRewindToStart;
class CUIActionSewSaveStitchSettings;
class CUIActionSewShowSolvaro;
class CUICSewControl;
class CUICSewErrorHandler;
class CUICSewModelFootList;
class CUICSewModelHasLengthControlFeature;
class CUICSewModelIsManualSegmentFeatureActive;
class CUICSewModelPresserFootWarning;
class CUICSewModelStitchLength;
class CUICSewModelStitchWidth;
class CUICSewSolvaro;

// What the sewing and stitch-regulator sub-applications own apart from
// their screens: the sewing control, the sewing actions and models, the
// advice model, the system-mode models, the transition model and the error
// handler, made in one fixed order, and the base steps the sub-applications
// run inside theirs. UI thread only.
class CUICSewAppParts {
public:
    // The shared settings of the sewing screens.
    struct SViewSettings {
        // The snapshot pair becomes the size of the combination thumbnail and takes the place of
        // the one derived from the screen.
        std::int32_t snapshotWidth = 0;
        std::int32_t snapshotHeight = 0;
        // The thumbnail pair becomes the size of the single-pattern thumbnail, which initialize
        // does not touch.
        std::int32_t thumbnailWidth = 0;
        std::int32_t thumbnailHeight = 0;
        bool personalFolderSelection = false;
        std::uint8_t colourA[4] = {};
        std::uint8_t colourB[4] = {};
        std::int32_t number = 0;
        bool flag = false;
        // Counts only while scaleXStepSet is true; otherwise its value is ignored and no override
        // is passed on.
        float scaleXStep = 0.0F;
        bool scaleXStepSet = false;
        // Compares every field, the colour arrays element by element. Two settings that differ
        // only in scaleXStep are unequal even when scaleXStepSet is false in both.
        bool operator==(const SViewSettings&) const = default;
    };

    // Constructor and destructor are defined in the source file, where the types behind the unique
    // pointers are complete; an inline destructor here would not compile in files that only know
    // the declarations.
    CUICSewAppParts();
    ~CUICSewAppParts();
    // A copy would give back the same references a second time, and two of the release steps
    // capture this object's address. Deleting the copy operations also rules out moving.
    CUICSewAppParts(const CUICSewAppParts&) = delete;
    CUICSewAppParts& operator=(const CUICSewAppParts&) = delete;

    // The one-time set-up: the parts in their order, each but the error
    // handler a child of the sub-application; true.
    bool create(UICI::IUISubApp& app);
    // Once per process the combination thumbnail from the screen size; the
    // transition model 1.
    void initialize(UICI::CUIConfirmationTokenPtr token);
    // Puts the transition model back to 1 and keeps the parts, so the sub-application can be
    // entered again without create.
    void deinitialize(UICI::CUIConfirmationTokenPtr token);
    // Writes the run mode to the current and the previous model, then the sub mode, and last sets
    // the transition model to 0.
    void startRunMode(std::int32_t runMode, std::int32_t subMode);
    // Without the transition model the value is lost, not stored for later.
    void setTransition(std::int32_t value);
    // After the children have ended: the parts go.
    void release();

    // Binding needs the delegator that create makes; earlier calls and null actions are ignored.
    void bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action);
    void bindRepeat(std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action);
    void setKeyFunctionsEnabled(bool enabled);
    // Acts on settings shared by the sewing screens and needs no part, so it may be called before
    // create.
    void setViewSettings(const SViewSettings& settings);
    // Reaches the control's history capacity, and is ignored while there is no control.
    void setMaxHistoryStitches(std::int32_t count);
    void selectStartCategory(std::int32_t category);
    // Call it after create, so that the mode model gets a real control; release takes that control
    // away again.
    void setUpStitchRegulatorModels(OMThread* thread);
    // New, unreferenced member actions; none without the part they use.
    UICI::IUIAction* createRewindToStartAction();
    // Null without a control, though the action itself would accept one that is missing.
    UICI::IUIAction* createClearStitchSettingsAction();
    UICI::IUIAction* createSelectStitchCategoryAction(std::int32_t category);
    UICI::IUIAction* createShowAdviceAction();
    // Sets the control's tutorial-active model to value (a positive value
    // toggles the tutorial).
    UICI::IUIAction* createSelectControlValueAction(float value);

    // The getters lend their parts: the pointers are null before create and must not be kept
    // beyond release.
    CUICSewControl* getSewControl() const { return mControl.get(); }
    CUIActionSewAddPatternToPersonalProgram* getAddPatternToPersonalProgramAction() const { return mAddPersonal; }
    CUIActionSewRemovePatternFromPersonalProgram* getRemovePatternFromPersonalProgramAction() const
    {
        return mRemovePersonal;
    }
    CUIActionSewModeOverwriteCombination* getOverwriteCombinationAction() const { return mOverwrite; }
    CUIActionSewModeLoadNewCombination* getLoadNewCombinationAction() const { return mLoadNew; }
    CUIActionSewModeDeleteCombination* getDeleteCombinationAction() const { return mDelete; }
    CUIActionSewEscape* getEscapeAction() const { return mEscape; }
    CUIActionSewRemovePattern* getRemovePatternAction() const { return mRemovePattern; }
    CUIActionSewRemoveAllPatterns* getRemoveAllPatternsAction() const { return mRemoveAll; }
    UICUtil::CUIActionParamApplyAndSave* getApplyAndSaveAction() const { return mApplyAndSave; }
    UICUtil::CUIActionParamRevertAndSave* getRevertAndSaveAction() const { return mRevertAndSave; }
    CUICSewModelPresserFootWarning* getPresserFootWarningModel() const { return mPresserFootWarning; }
    UICUtil::CUIVFMActionDelegator* getKeyActionDelegator() const { return mDelegator.get(); }
    UICUtil::CUIModelSYMSubMode* getSubModeModel() const { return mSubMode; }
    UICUtil::CUIModelSYMRunMode* getRunModeModel() const { return mRunMode; }
    UICUtil::CUIModelSYMPreviousRunMode* getPreviousRunModeModel() const { return mPreviousRunMode; }
    UICUtil::CUIActionInvokeSYMModeFactory* getModeFactory() const { return mModeFactory.get(); }
    CUICSewModelStitchWidth* getStitchWidthModel() const { return mStitchWidth; }
    CUICSewModelStitchLength* getStitchLengthModel() const { return mStitchLength; }
    // This pointer ends earlier than the others: the action is gone as soon as the children have
    // ended.
    UICUtil::CUIActionSaveRestoreParams* getSaveRestoreAction() const { return mSaveRestore; }
    CUICSewModelHasLengthControlFeature* getHasLengthControlFeatureModel() const { return mHasLengthControl; }
    CUICSewModelIsManualSegmentFeatureActive* getManualSegmentFeatureModel() const { return mManualSegment; }
    CUIActionSewRewindToStart* getRewindToStartAction() const { return mRewind; }
    CUIActionSewSaveStitchSettings* getSaveStitchSettingsAction() const { return mSaveSettings; }
    CUIActionSewResetStitchSettings* getResetStitchSettingsAction() const { return mResetSettings; }
    CUIActionSewClearStitchSettings* getClearStitchSettingsAction() const { return mClearSettings; }
    CUICSewSolvaro* getAdvice() const { return mAdvice; }
    CUIActionSewShowSolvaro* getShowAdviceAction() const { return mShowAdvice; }
    CUICSewModelFootList* getFootListModel() const { return mFootList; }
    // Holds 1 after initialize and deinitialize, and 0 once a run mode has been entered.
    UICUtil::CUIModelValue* getInactiveModel() const { return mInactive; }
    CUICSewErrorHandler* getErrorHandler() const { return mErrorHandler.get(); }

    // Whether the process has set the combination thumbnail (tests reset it).
    static void resetProcessSettings();

private:
    // A counted part: one reference kept until release.
    template <class T> T* keep(T* part);

    // Guards create against a second run and is cleared at the end of release.
    bool mCreated = false;
    // The container, the sewing actions and the advice model borrow this pointer, so release
    // resets it after their references are gone.
    std::unique_ptr<CUICSewControl> mControl;
    // The plain pointers from here on are backed by one reference each, returned through
    // mReleases, apart from the members noted otherwise.
    CUIActionSewAddPatternToPersonalProgram* mAddPersonal = nullptr;
    CUIActionSewRemovePatternFromPersonalProgram* mRemovePersonal = nullptr;
    CUIActionSewModeOverwriteCombination* mOverwrite = nullptr;
    CUIActionSewModeLoadNewCombination* mLoadNew = nullptr;
    CUIActionSewModeDeleteCombination* mDelete = nullptr;
    CUIActionSewEscape* mEscape = nullptr;
    CUIActionSewRemovePattern* mRemovePattern = nullptr;
    CUIActionSewRemoveAllPatterns* mRemoveAll = nullptr;
    // This one and the next are deleted by their own release step, which also clears the member.
    UICUtil::CUIActionParamApplyAndSave* mApplyAndSave = nullptr;
    UICUtil::CUIActionParamRevertAndSave* mRevertAndSave = nullptr;
    CUICSewModelPresserFootWarning* mPresserFootWarning = nullptr;
    // Owned here and only borrowed by the container, as is the mode factory below.
    std::unique_ptr<UICUtil::CUIVFMActionDelegator> mDelegator;
    UICUtil::CUIModelSYMSubMode* mSubMode = nullptr;
    UICUtil::CUIModelSYMRunMode* mRunMode = nullptr;
    UICUtil::CUIModelSYMPreviousRunMode* mPreviousRunMode = nullptr;
    std::unique_ptr<UICUtil::CUIActionInvokeSYMModeFactory> mModeFactory;
    CUICSewModelStitchWidth* mStitchWidth = nullptr;
    CUICSewModelStitchLength* mStitchLength = nullptr;
    // Deletes itself when it is terminated.
    UICUtil::CUIActionSaveRestoreParams* mSaveRestore = nullptr;
    CUICSewModelHasLengthControlFeature* mHasLengthControl = nullptr;
    CUICSewModelIsManualSegmentFeatureActive* mManualSegment = nullptr;
    CUIActionSewRewindToStart* mRewind = nullptr;
    CUIActionSewSaveStitchSettings* mSaveSettings = nullptr;
    CUIActionSewResetStitchSettings* mResetSettings = nullptr;
    CUIActionSewClearStitchSettings* mClearSettings = nullptr;
    // Keeps the control's raw pointer and is itself kept by mShowAdvice, which fixes the order
    // control, advice, action in create.
    CUICSewSolvaro* mAdvice = nullptr;
    CUIActionSewShowSolvaro* mShowAdvice = nullptr;
    CUICSewModelFootList* mFootList = nullptr;
    UICUtil::CUIModelValue* mInactive = nullptr;
    // Not a child of the sub-application; made last and the first of the owned parts to go.
    std::unique_ptr<CUICSewErrorHandler> mErrorHandler;
    // What release lets go of, in the order of making.
    std::vector<std::function<void()>> mReleases;
};

// The sewing family base over a sub-application base Base with the
// frames' contract, whose member actions are named by the enumeration
// Action. Its message-bus handler is "UISubAppSewing".
template <class Base, class Action> class CUICSewAppT : public Base {
public:
    using SViewSettings = CUICSewAppParts::SViewSettings;
    using Base::Base;

    // The children end before the parts they are go.
    ~CUICSewAppT() override
    {
        // Members are destroyed before base classes. Without this call the base's container would
        // still hold the children when mParts is already gone.
        this->getContainer().terminate();
        // Does nothing more if terminateChildren has already released the parts.
        mParts.release();
    }

    std::string getName() const override { return "UISubAppSewing"; }

    virtual void bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action)
    {
        mParts.bindKeyFunction(keyFunction, action);
    }
    virtual void bindRepeat(
        std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action)
    {
        mParts.bindRepeat(pressId, releaseId, intervalMs, action);
    }
    virtual void setKeyFunctionsEnabled(bool enabled) { mParts.setKeyFunctionsEnabled(enabled); }
    // Returns a reference and so needs a successful createBase first; the factory behind it is
    // gone after release.
    virtual UICUtil::CUIActionInvokeSYMModeFactory& getModeFactory() { return *mParts.getModeFactory(); }
    // Action must have the five enumerators named here; its other values give null. The caller
    // also has to expect null for a known action whose part does not exist.
    virtual UICI::IUIAction* createMemberAction(Action action, std::int32_t argument)
    {
        switch (action) {
        case Action::eRewindToStart:
            return mParts.createRewindToStartAction();
        case Action::eClearStitchSettings:
            return mParts.createClearStitchSettingsAction();
        case Action::eSelectStitchCategory:
            // The argument is used only here and for the control value; the other actions ignore
            // it.
            return mParts.createSelectStitchCategoryAction(argument);
        case Action::eShowAdvice:
            return mParts.createShowAdviceAction();
        case Action::eSelectControlValue:
            // The argument is a whole number, so only whole values reach the model: 1 becomes
            // 1.0F.
            return mParts.createSelectControlValueAction(static_cast<float>(argument));
        default:
            return nullptr;
        }
    }
    virtual void setTransition(std::int32_t value) { mParts.setTransition(value); }
    virtual void setViewSettings(const SViewSettings& settings) { mParts.setViewSettings(settings); }
    virtual void setMaxHistoryStitches(std::int32_t count) { mParts.setMaxHistoryStitches(count); }
    virtual void selectStartCategory(std::int32_t category) { mParts.selectStartCategory(category); }
    // Takes the thread of this sub-application, so Base must bring OMReactive along.
    virtual void setUpStitchRegulatorModels() { mParts.setUpStitchRegulatorModels(this->OMReactive::getThread()); }

    CUICSewAppParts& getParts() { return mParts; }
    const CUICSewAppParts& getParts() const { return mParts; }

protected:
    // The parts are added to this object's own container, so Base has to be a UICI::IUISubApp.
    virtual bool createBase() { return mParts.create(*this); }
    // The token arrives by value and is moved on, so it must not be used after this call.
    virtual void initializeBase(UICI::CUIConfirmationTokenPtr token) { mParts.initialize(std::move(token)); }
    virtual void deinitializeBase(UICI::CUIConfirmationTokenPtr token) { mParts.deinitialize(std::move(token)); }
    virtual void runModeEnteredBase(std::int32_t runMode, std::int32_t subMode)
    {
        mParts.startRunMode(runMode, subMode);
    }
    // Base ends the children first, while the parts still exist. In the opposite order the
    // container would end children that are already deleted.
    void terminateChildren() override
    {
        Base::terminateChildren();
        mParts.release();
    }

private:
    // Destroyed before the Base subobject. Its destructor calls release once more, which finds
    // nothing left after an ordinary end.
    CUICSewAppParts mParts;
};

} // namespace UICSew

/*
 * Keeps the setup sub-application's non-screen parts in one class and ties their lifetime to a
 * sub-application through a template over its base. CUICStpAppT owns one CUICStpAppParts and
 * forwards to it: createBase() builds the parts, runModeEnteredBase() prepares them for a run, and
 * terminateChildren() ends the children and then drops the parts. A derived class has to call
 * createBase() itself before it uses them. The getters of the parts hand out pointers without a
 * reference; these are null before creation and again after the release.
 */
#pragma once

#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuisubapp.h"
#include "ui/uicsrc/cuicsrcapp.h"
#include "ui/uicstp/cuiactionstpdeletepersonalsewingprogram.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionInvokeSYMModeFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIActionSaveRestoreParams;
class CUIModelCurrentRunMode;
class CUIModelResetToFactory;
class CUIModelSYMPreviousRunMode;
class CUIModelSYMSubMode;
class CUIModelValue;
class CUIStorageDeviceCatalog;
class CUIVFMActionDelegator;
} // namespace UICUtil

namespace UICEby {
class CUIActionEbyCalibrate;
}

namespace UICSrc {
class CUICSrcModelStartStop;
class CUICSrcModelState;
} // namespace UICSrc

namespace UICStp {

class CUICStpModelCalibrateReferencePoint;

// What the setup sub-application owns apart from its screens: parameter
// actions, the catalogues of the personal data, the hoop reference-point
// calibration, the run-mode models and two page values, made in one fixed
// order, and the base steps the sub-application runs inside its own. UI
// thread only.
class CUICStpAppParts {
public:
    // The parameter layer given to the action that clears the temporary settings.
    static constexpr std::int32_t kTempLayer = 2;
    static constexpr std::int32_t kResetToFactory = 119;
    static constexpr std::int32_t kButtonholeCalibration = 110;
    // The enumerators index mCatalogs and kDeviceNames alike, so both orders have to change
    // together: ePersonal is 1 and picks "Personal". eCatalogCount gives the size, has to stay
    // last and is no valid index.
    enum ECatalog : std::int32_t { eCombinations, ePersonal, eDesigns, ePCCard, eCatalogCount };
    static constexpr std::array<const char*, eCatalogCount> kDeviceNames
        = { "MyCombination", "Personal", "MyDesign", "EBY_PC_CARD" };

    // Constructor and destructor are defined in the source file, because the unique_ptr members
    // need complete types there and this header only declares them.
    CUICStpAppParts();
    ~CUICStpAppParts();
    // Not copyable: a copy would release the same references a second time, and one release step
    // captures this.
    CUICStpAppParts(const CUICStpAppParts&) = delete;
    CUICStpAppParts& operator=(const CUICStpAppParts&) = delete;

    // The one-time set-up: parts 1 to 23 in their order; true.
    bool create(UICI::IUISubApp& app);
    // Does nothing before create(). Sub modes without a page of their own, such as 110 and 119,
    // leave the page value as it was.
    void startRunMode(std::int32_t runMode, std::int32_t subMode);
    // After the children have ended: the parts go.
    void release();

    void bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action);
    void bindRepeat(std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action);
    void setKeyFunctionsEnabled(bool enabled);

    UICUtil::CUIActionParamApplyAndSave* getApplyAndSaveAction() const { return mApplyAndSave; }
    UICUtil::CUIActionParamClearSettings* getClearTemporaryAction() const { return mClearTemporary; }
    UICUtil::CUIVFMActionDelegator* getKeyActionDelegator() const { return mDelegator.get(); }
    UICUtil::CUIActionInvokeSYMModeFactory* getModeFactory() const { return mModeFactory.get(); }
    UICUtil::CUIActionAlterParameterFactory* getAlterParameterFactory() const { return mAlterParameters.get(); }
    UICEby::CUIActionEbyCalibrate* getEmbroideryCalibrateAction() const { return mEbyCalibrate; }
    UICUtil::CUIActionSaveRestoreParams* getSaveRestoreAction() const { return mSaveRestore; }
    UICI::IUIAction* getVSRForceUpdateAction() const { return mForceUpdate; }
    UICUtil::CUIModelValue* getConfirmationModel() const { return mConfirmation; }
    UICUtil::CUIModelValue* getPageModel() const { return mPage; }
    // The index is not checked and has to be below eCatalogCount. The catalogue stays owned here,
    // so the pointer is good only until release().
    UICUtil::CUIStorageDeviceCatalog* getCatalog(ECatalog which) const { return mCatalogs[which].get(); }
    CUIActionStpDeletePersonalSewingProgram* getDeleteAction() const { return mDelete; }
    UICUtil::CUIModelResetToFactory* getResetToFactoryModel() const { return mResetToFactory; }
    UICSrc::CUICSrcModelState* getTestStateModel() const { return mState; }
    UICSrc::CUICSrcModelStartStop* getStartStopModel() const { return mStartStop; }
    UICUtil::CUIModelSYMSubMode* getSubModeModel() const { return mSubMode; }
    UICUtil::CUIModelSYMPreviousRunMode* getPreviousRunModeModel() const { return mPreviousRunMode; }
    UICUtil::CUIModelCurrentRunMode* getCurrentRunModeModel() const { return mCurrentRunMode; }
    CUICStpModelCalibrateReferencePoint* getReferencePointCalibration() const { return mReferencePoint; }
    UIF::IUIFActionCB* getPreviousModeAction() const { return mPreviousMode; }

private:
    template <class T> T* keep(T* part);
    // Shows the device's root again, with no filter.
    void reacquire(ECatalog which);

    // Set at the start of create(), which makes a repeated call do nothing, and cleared at the end
    // of release().
    bool mCreated = false;
    // Ownership differs among the members from here on: the unique_ptr parts are owned outright,
    // the plain pointers stand for a reference given back through mReleases, and mSaveRestore has
    // neither.
    UICUtil::CUIActionParamApplyAndSave* mApplyAndSave = nullptr;
    UICUtil::CUIActionParamClearSettings* mClearTemporary = nullptr;
    std::unique_ptr<UICUtil::CUIVFMActionDelegator> mDelegator;
    std::unique_ptr<UICUtil::CUIActionInvokeSYMModeFactory> mModeFactory;
    std::unique_ptr<UICUtil::CUIActionAlterParameterFactory> mAlterParameters;
    UICEby::CUIActionEbyCalibrate* mEbyCalibrate = nullptr;
    // Deletes itself when it is terminated.
    UICUtil::CUIActionSaveRestoreParams* mSaveRestore = nullptr;
    UICI::IUIAction* mForceUpdate = nullptr;
    UICUtil::CUIModelValue* mConfirmation = nullptr;
    UICUtil::CUIModelValue* mPage = nullptr;
    std::array<std::unique_ptr<UICUtil::CUIStorageDeviceCatalog>, eCatalogCount> mCatalogs;
    CUIActionStpDeletePersonalSewingProgram* mDelete = nullptr;
    UICUtil::CUIModelResetToFactory* mResetToFactory = nullptr;
    UICSrc::CUICSrcModelState* mState = nullptr;
    UICSrc::CUICSrcModelStartStop* mStartStop = nullptr;
    UICUtil::CUIModelSYMSubMode* mSubMode = nullptr;
    UICUtil::CUIModelSYMPreviousRunMode* mPreviousRunMode = nullptr;
    UICUtil::CUIModelCurrentRunMode* mCurrentRunMode = nullptr;
    CUICStpModelCalibrateReferencePoint* mReferencePoint = nullptr;
    // Not a child of the container, so it lives by the reference held here and ends with
    // release(); the same goes for mForceUpdate.
    UIF::IUIFActionCB* mPreviousMode = nullptr;
    // One step for each counted part, in the order of creation; release() runs them from the back.
    std::vector<std::function<void()>> mReleases;
};

// The setup family base over a sub-application base Base with the frames'
// contract, whose member actions are named by the enumeration Action. Its
// message-bus handler is "UISubAppSetup".
template <class Base, class Action> class CUICStpAppT : public Base {
public:
    using Base::Base;

    ~CUICStpAppT() override
    {
        // The children end here, not in the base, because mParts is destroyed before the base and
        // its container. The container would otherwise still point to parts that are gone.
        this->getContainer().terminate();
        mParts.release();
    }

    std::string getName() const override { return "UISubAppSetup"; }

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
    // Dereferenced without a check, so it may be called only between createBase() and the release
    // of the parts.
    virtual UICUtil::CUIActionInvokeSYMModeFactory& getModeFactory() { return *mParts.getModeFactory(); }
    // The setup binds only mode changes.
    virtual UICI::IUIAction* createMemberAction(Action, std::int32_t) { return nullptr; }
    virtual void setTransition(std::int32_t) {}
    // Each initialisation of the setup marks the process: the stored
    // combinations are deleted from then on, no longer only emptied.
    virtual void setRecursiveDelete(bool recursive)
    {
        // False does not clear the mark. The mark is static, so it holds for later setup
        // sub-applications in the process too.
        if (recursive)
            CUIActionStpDeletePersonalSewingProgram::setSetupSubAppInitialized();
    }

    CUICStpAppParts& getParts() { return mParts; }
    const CUICStpAppParts& getParts() const { return mParts; }

protected:
    // Returns true on a repeated call as well, without making anything new.
    virtual bool createBase() { return mParts.create(*this); }
    virtual void initializeBase(UICI::CUIConfirmationTokenPtr) {}
    virtual void deinitializeBase(UICI::CUIConfirmationTokenPtr) {}
    virtual void runModeEnteredBase(std::int32_t runMode, std::int32_t subMode)
    {
        mParts.startRunMode(runMode, subMode);
    }
    void terminateChildren() override
    {
        // The children go first, while their parts still exist. This also ends the
        // save-and-restore action, which deletes itself; release() then clears the pointer to it,
        // so the destructor does not terminate it again.
        Base::terminateChildren();
        mParts.release();
    }

private:
    CUICStpAppParts mParts;
};

} // namespace UICStp

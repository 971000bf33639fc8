#pragma once

#include "links/srci/cmsgsrctestcommand.h"
#include "links/srci/cmsgsrctestuserconfirmed.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "oxf/OMReactive.h"
#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuisubapp.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UIF {
class CUIFValueModel;
class IUIFActionCB;
} // namespace UIF

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionInvokeSYMModeFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIActionParamResetAllToFactory;
class CUIActionSaveRestoreParams;
class CUIModelSYMSubMode;
class CUIVFMActionDelegator;
} // namespace UICUtil

namespace UICUtil {
class CUIModelKeyState;
}

namespace UICEby {
class CUIActionEbyCalibrate;
}

namespace UICSew {
class CUICSewControl;
}

namespace UICSrc {

class CUICSrcModelFootControlKickBack;
class CUICSrcModelFootControlPosition;
class CUICSrcModelPTStatusFactory;
class CUICSrcModelStartStep;
class CUICSrcModelStartStop;
class CUICSrcModelState;
class CUICSrcModelStep;
class CUICSrcModelTTACalibration;
class CUICSrcModelVSRDirection;
class CUICSrcPTUserConfirmationFactory;
class CUICSrcScriptRunner;

// Watches the operator's confirmations of a test step: confirmed and no
// system-mode request within 150 ms puts the machine back into the service
// idle mode (2, 1). UI thread: its receivers are made there.
class CTestModeHandler : public OMReactive,
                         public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
                         public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver {
public:
    static constexpr unsigned kSettleMs = 150;

    explicit CTestModeHandler(OMThread* thread = nullptr);
    ~CTestModeHandler() override;

    void onMessage(const MACI::CMsgMACChangeSystemMode& message) override;
    void onMessage(const SRCI::CMsgSRCTestUserConfirmed& message) override;

private:
    struct Chart;
    void resetSystemMode();

    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender mSender;
    OMChartPtr<Chart> mChart;
};

// What the service sub-application owns apart from its screens: the test
// models, the script runner, the calibrations, the parameter actions and a
// sewing control for the test stitch-outs, made in one fixed order, and
// the base steps the sub-application runs inside its own. UI thread only.
class CUICSrcAppParts {
public:
    // The hoop reference-point calibration, which the setup module makes:
    // the thing to add as a child and its progress value.
    struct SReferencePoint {
        UICI::IUIThing* thing = nullptr;
        UIF::CUIFValueModel* model = nullptr;
    };
    using TReferencePointCreator = std::function<SReferencePoint(UICI::IUISubApp& app)>;

    static constexpr std::int32_t kService = 2;
    static constexpr std::int32_t kProductionTest = 4;
    static constexpr std::int32_t kTempLayer = 2;
    static constexpr std::int32_t kCatalogNodeIndex = 195;
    static constexpr std::array<std::int32_t, 4> kResetScopes = { 12, 8, 4, 16 };

    CUICSrcAppParts();
    ~CUICSrcAppParts();
    CUICSrcAppParts(const CUICSrcAppParts&) = delete;
    CUICSrcAppParts& operator=(const CUICSrcAppParts&) = delete;

    void setReferencePointCreator(TReferencePointCreator creator) { mReferencePointCreator = std::move(creator); }

    // The one-time set-up: parts 1 to 29 in their order; true.
    bool create(UICI::IUISubApp& app);
    // Resets the test models, ends a script in the idle sub modes and
    // readies the sewing control for the sub mode.
    void startRunMode(std::int32_t runMode, std::int32_t subMode);
    // After the children have ended: the parts go.
    void release();

    // Start and Step reach the runner only while the machine stands in the
    // application's own test mode (at once, or as soon as the application
    // and the announcement agree on it); Stop always does.
    void onTestCommand(const UICI::IUISubApp& app, std::int32_t command);

    void bindKeyFunction(std::uint16_t keyFunction, UICI::IUIAction* action);
    void bindRepeat(std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t intervalMs, UICI::IUIAction* action);
    void setKeyFunctionsEnabled(bool enabled);
    void setSubModeModel(std::int32_t subMode);

    CTestModeHandler* getTestModeHandler() const { return mTestMode.get(); }
    CUICSrcModelState* getTestStateModel() const { return mState; }
    CUICSrcModelStep* getStepModel() const { return mStep; }
    CUICSrcModelStartStop* getStartStopModel() const { return mStartStop; }
    CUICSrcModelStartStep* getStartStepModel() const { return mStartStep; }
    UICUtil::CUIActionParamApplyAndSave* getApplyAndSaveAction() const { return mApplyAndSave; }
    UICUtil::CUIActionParamClearSettings* getClearTemporaryAction() const { return mClearTemporary; }
    UICUtil::CUIModelKeyState* createKeyStateModel(std::uint16_t keyFunction) const;
    UICUtil::CUIModelSYMSubMode* getSubModeModel() const { return mSubMode; }
    CUICSrcModelPTStatusFactory* getPTStatusFactory() const { return mPTStatus.get(); }
    CUICSrcPTUserConfirmationFactory* getConfirmationFactory() const { return mConfirmations.get(); }
    UICUtil::CUIVFMActionDelegator* getKeyActionDelegator() const { return mDelegator.get(); }
    UICUtil::CUIActionInvokeSYMModeFactory* getModeFactory() const { return mModeFactory.get(); }
    UICUtil::CUIActionSaveRestoreParams* getSaveRestoreAction() const { return mSaveRestore; }
    UICUtil::CUIActionAlterParameterFactory* getAlterParameterFactory() const { return mAlterParameters.get(); }
    UICEby::CUIActionEbyCalibrate* getEmbroideryCalibrateAction() const { return mEbyCalibrate; }
    UICSew::CUICSewControl* getSewControl() const { return mControl.get(); }
    CUICSrcModelFootControlPosition* getFootControlPositionModel() const { return mFootPosition; }
    CUICSrcModelFootControlKickBack* getFootControlKickBackModel() const { return mKickBack; }
    // The reset-to-factory action of the scope (12, 8, 4 or 16); none for
    // another.
    UICUtil::CUIActionParamResetAllToFactory* getFactoryResetAction(std::int32_t scope) const;
    CUICSrcModelVSRDirection* getVSRDirectionModel(bool second) const { return mDirections[second ? 1 : 0]; }
    CUICSrcModelTTACalibration* getTTACalibrationModel() const { return mTTA; }
    UIF::CUIFValueModel* getReferencePointCalibration() const { return mReferencePoint.model; }
    CUICSrcScriptRunner* getScriptRunner() const { return mRunner; }
    UIF::IUIFActionCB* getPreviousModeAction() const { return mPreviousMode; }

private:
    template <class T> T* keep(T* part);

    bool mCreated = false;
    TReferencePointCreator mReferencePointCreator;
    std::unique_ptr<CTestModeHandler> mTestMode;
    CUICSrcModelState* mState = nullptr;
    CUICSrcModelStep* mStep = nullptr;
    CUICSrcModelStartStop* mStartStop = nullptr;
    CUICSrcModelStartStep* mStartStep = nullptr;
    UICUtil::CUIActionParamApplyAndSave* mApplyAndSave = nullptr;
    UICUtil::CUIActionParamClearSettings* mClearTemporary = nullptr;
    std::unique_ptr<UICI::IUIBehavior> mKeyStates;
    UICUtil::CUIModelSYMSubMode* mSubMode = nullptr;
    std::unique_ptr<CUICSrcModelPTStatusFactory> mPTStatus;
    std::unique_ptr<CUICSrcPTUserConfirmationFactory> mConfirmations;
    std::unique_ptr<UICUtil::CUIVFMActionDelegator> mDelegator;
    std::unique_ptr<UICUtil::CUIActionInvokeSYMModeFactory> mModeFactory;
    // Deletes itself when it is terminated.
    UICUtil::CUIActionSaveRestoreParams* mSaveRestore = nullptr;
    std::unique_ptr<UICUtil::CUIActionAlterParameterFactory> mAlterParameters;
    UICEby::CUIActionEbyCalibrate* mEbyCalibrate = nullptr;
    std::unique_ptr<UICSew::CUICSewControl> mControl;
    CUICSrcModelFootControlPosition* mFootPosition = nullptr;
    CUICSrcModelFootControlKickBack* mKickBack = nullptr;
    std::array<UICUtil::CUIActionParamResetAllToFactory*, 4> mResets = {};
    std::array<CUICSrcModelVSRDirection*, 2> mDirections = {};
    CUICSrcModelTTACalibration* mTTA = nullptr;
    SReferencePoint mReferencePoint;
    CUICSrcScriptRunner* mRunner = nullptr;
    // A Start or Step that came while the application's mode and the
    // announced one differed: the application enters a mode before the
    // machine announces it, and its step screen starts as soon as it shows.
    // It runs when the next entry or announcement makes both agree on one
    // of the two, and is dropped otherwise.
    struct SEarlyCommand {
        std::int32_t announcedRun = 0;
        std::int32_t announcedSub = 0;
        std::int32_t appRun = 0;
        std::int32_t appSub = 0;
        std::int32_t command = 0;
    };
    class CAnnouncements : public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver {
    public:
        explicit CAnnouncements(CUICSrcAppParts& owner)
            : mOwner(owner)
        {
        }
        void onMessage(const MACI::CMsgMACSystemModeChanged& message) override
        {
            mOwner.runEarlyCommand(message.mRunMode, message.mSubMode);
        }

    private:
        CUICSrcAppParts& mOwner;
    };
    // The early command, when the application stands in the announced mode.
    void runEarlyCommand(std::int32_t announcedRun, std::int32_t announcedSub);
    std::optional<SEarlyCommand> mEarlyCommand;
    std::unique_ptr<CAnnouncements> mAnnouncements;
    const UICI::IUISubApp* mApp = nullptr;
    UIF::IUIFActionCB* mPreviousMode = nullptr;
    // What release lets go of, in the order of making.
    std::vector<std::function<void()>> mReleases;
};

// The service family base over a sub-application base Base with the
// frames' contract, whose member actions are named by the enumeration
// Action. Its message-bus handler is "UISubAppService".
template <class Base, class Action>
class CUICSrcAppT : public Base, public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver {
public:
    using Base::Base;

    ~CUICSrcAppT() override
    {
        this->getContainer().terminate();
        mParts.release();
    }

    std::string getName() const override { return "UISubAppService"; }

    void onMessage(const SRCI::CMsgSRCTestCommand& message) override
    {
        mParts.onTestCommand(*this, message.getCommand());
    }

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
    virtual UICUtil::CUIActionInvokeSYMModeFactory& getModeFactory() { return *mParts.getModeFactory(); }
    // The service binds no member actions.
    virtual UICI::IUIAction* createMemberAction(Action, std::int32_t) { return nullptr; }
    virtual void setTransition(std::int32_t) {}
    virtual void setSubModeModel(std::int32_t subMode) { mParts.setSubModeModel(subMode); }

    CUICSrcAppParts& getParts() { return mParts; }
    const CUICSrcAppParts& getParts() const { return mParts; }

protected:
    virtual bool createBase() { return mParts.create(*this); }
    virtual void initializeBase(UICI::CUIConfirmationTokenPtr) {}
    virtual void deinitializeBase(UICI::CUIConfirmationTokenPtr) {}
    virtual void runModeEnteredBase(std::int32_t runMode, std::int32_t subMode)
    {
        mParts.startRunMode(runMode, subMode);
    }
    void terminateChildren() override
    {
        Base::terminateChildren();
        mParts.release();
    }

private:
    CUICSrcAppParts mParts;
};

} // namespace UICSrc

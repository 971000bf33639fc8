#pragma once

#include "machine/maci/cmsgmacenterinitialmode.h"
#include "machine/maci/cmsgmacsysteminitialized.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uicutil/cuimanualincrementencoder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace UICUtil {
class CUIAudioOutputDevice;
class CUIBitmapStreamFactory;
class CUIClock;
class CUIManualIncrementEncoder;
class CUIModelBobbinWinderSpeed;
class CUIModelExceptions;
class CUIModelMaintenance;
class CUIModelViolatedConditions;
class CUIMsgBusMsgBox;
class CUIVFMActionDelegator;
class IUIWinSystemMode;
class IUIWinViolatedConditions;
class IUIWinWelcome;
} // namespace UICUtil

namespace UIMRX {

class CNG2Fonts;
class CUIWinAlarmClock;
class CUIWinBobbinWinderSpeed;
class CUIWinExceptions;
class CUIWinMaintenance;

// The root of the UI: the fonts, the five sub-applications and the system
// models, the choice of the sub-application of every system mode, the
// welcome screen, the first-start prompts and the display contrast. UI
// thread only; built there.
class CUIMainApp : public UICI::IUIMainApp,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                   public MACI::CMsgMACEnterInitialMode::CMsgMACEnterInitialModeSender,
                   public MACI::CMsgMACSystemInitialized::CMsgMACSystemInitializedReceiver {
public:
    static constexpr std::int32_t kWelcomeText = 259;
    static constexpr std::int32_t kDisplayContrast = 74;
    static constexpr std::int32_t kWelcomeShown = 1;
    static constexpr std::int32_t kWelcomeClosed = 3;

    // In the order the sub-applications are made and set up.
    enum ESubApp : std::int32_t { eSewing, eStitchRegulator, eSetup, eService, eEmbroidery, eSubAppCount };

    // A family's sub-application for the main application, on its thread.
    using TSubAppCreator = std::function<UICI::IUISubApp*(CUIMainApp& main)>;
    using TWelcomeCreator = std::function<UICUtil::IUIWinWelcome*()>;
    using TSystemModeCreator = std::function<UICUtil::IUIWinSystemMode*()>;
    using TViolatedConditionsCreator
        = std::function<UICUtil::IUIWinViolatedConditions*(UICUtil::CUIModelViolatedConditions* model)>;

    static constexpr std::uint16_t kContextHelpKey = 39;
    static constexpr std::uint16_t kCloseContextHelpKey = 41;
    // The sub modes the system-mode window comes up in.
    static constexpr std::array<std::int32_t, 4> kSystemModeWindowSubModes = { 172, 185, 177, 121 };

    explicit CUIMainApp(OMThread* thread = nullptr);
    ~CUIMainApp() override;

    std::string getName() const override { return "CUIMainApp"; }

    // The families register their sub-applications and the welcome window
    // before the create step; a slot nobody fills stays empty. Empty
    // creators clear the slot (tests).
    static void registerSubAppCreator(ESubApp which, TSubAppCreator creator);
    static void registerWelcomeCreator(TWelcomeCreator creator);
    static void registerSystemModeCreator(TSystemModeCreator creator);

    // The set-up: fonts, sub-applications, system models; true when every
    // part was set up (a failing sub-application stops the rest).
    bool create() override;
    bool readConfiguration() override;
    bool resolveRelations() override;
    bool startBehavior(OMThread* thread) override;
    using UICI::IUIMainApp::startBehavior;

    UICI::IUISubApp* getSubApp(std::int32_t runMode, std::int32_t subMode) override;
    // The knob map of the screens; none before the set-up.
    UICI::IMIEMapAction* getEncoderMapping() override;
    CUIClock::IUIWinClock* getClockWindow() override;
    void switchToSubApp(std::int32_t runMode, std::int32_t subMode, UICI::CUIConfirmationTokenPtr token) override;
    void requestSerialNumber() override { showSerialNumberEntry(); }
    void requestInitialUserSetup() override { showInitialUserSetup(); }

    void showSerialNumberEntry();
    void showInitialUserSetup();
    void showCleanThreadCutter();

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MACI::CMsgMACSystemInitialized& message) override;

    UICI::IUISubApp* getSubAppSlot(ESubApp which) const { return mSubApps[which].get(); }
    UICUtil::IUIWinWelcome* getWelcomeWindow() const { return mWelcome.get(); }
    UICUtil::CUIModelBobbinWinderSpeed* getBobbinWinderModel() const { return mBobbinWinder; }
    UICUtil::CUIModelMaintenance* getMaintenanceModel() const { return mMaintenance; }
    CNG2Fonts* getFontProvider() const { return mFonts.get(); }
    UICUtil::CUIModelExceptions* getExceptionsModel() const { return mExceptions; }
    UICUtil::CUIVFMActionDelegator* getKeyFunctions() const { return mKeyFunctions.get(); }
    UICUtil::CUIManualIncrementEncoder* getEncoder(int which) const { return mEncoders[which == 2 ? 1 : 0].get(); }
    UICUtil::CUIClock* getClock() const { return mClock.get(); }
    UICUtil::IUIWinSystemMode* getSystemModeWindow() const { return mSystemMode.get(); }
    CUIWinAlarmClock* getAlarmClockWindow() const { return mAlarmClock.get(); }
    CUIWinBobbinWinderSpeed* getBobbinWinderWindow() const { return mBobbinWinderWindow.get(); }
    CUIWinExceptions* getExceptionsWindow() const { return mExceptionsWindow.get(); }
    CUIWinMaintenance* getMaintenanceWindow() const { return mMaintenanceWindow.get(); }

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    // The welcome screen closes, the children start, then the run mode.
    void startChildren() override;
    void terminateChildren() override;

private:
    UICI::IUISubApp* slot(ESubApp which) const { return mSubApps[which].get(); }
    void setContrast(const PARI::CParameterPtr& parameter);
    // Key function 39: the machine state with the welcome text "TDTSP" (and
    // a system-mode window), else the context help; one binding only.
    void bindContextHelpKey(const std::string& welcomeText);
    void createChildren();
    // The step on every sub-application, each called; true when all and
    // every step were.
    bool onEverySubApp(bool all, const std::function<bool(UICI::IUISubApp&)>& step);

    std::unique_ptr<CNG2Fonts> mFonts;
    std::array<std::unique_ptr<UICI::IUISubApp>, eSubAppCount> mSubApps;
    std::unique_ptr<UICUtil::IUIWinWelcome> mWelcome;
    // Children that live with the main application; terminate stops them.
    std::unique_ptr<UICUtil::CUIAudioOutputDevice> mAudio;
    std::unique_ptr<UICUtil::CUIBitmapStreamFactory> mBitmaps;
    std::unique_ptr<UICUtil::CUIVFMActionDelegator> mKeyFunctions;
    std::unique_ptr<UICUtil::CUIMsgBusMsgBox> mMsgBusBox;
    std::array<std::unique_ptr<UICUtil::CUIManualIncrementEncoder>, 2> mEncoders;
    // Deletes itself when terminated.
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* mEncoderMap = nullptr;
    // Counted models, held by the UI tree as its children.
    UICUtil::CUIModelBobbinWinderSpeed* mBobbinWinder = nullptr;
    UICUtil::CUIModelMaintenance* mMaintenance = nullptr;
    UICUtil::CUIModelExceptions* mExceptions = nullptr;
    UICUtil::CUIModelViolatedConditions* mViolatedConditions = nullptr;
    // Not a child: deleted at termination.
    std::unique_ptr<UICUtil::CUIClock> mClock;
    std::unique_ptr<UICUtil::IUIWinViolatedConditions> mViolatedConditionsWindow;
    std::unique_ptr<CUIWinExceptions> mExceptionsWindow;
    std::unique_ptr<CUIWinMaintenance> mMaintenanceWindow;
    std::unique_ptr<CUIWinBobbinWinderSpeed> mBobbinWinderWindow;
    std::unique_ptr<CUIWinAlarmClock> mAlarmClock;
    std::unique_ptr<UICUtil::IUIWinSystemMode> mSystemMode;
    bool mChildrenSetUp = false;
    bool mTornDown = false;
};

} // namespace UIMRX

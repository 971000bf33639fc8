#pragma once

#include "ui/uici/cmsguicmessageboxshow.h"
#include "ui/uici/iuireactiveandmsghandler.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace CUIClock {
class IUIWinClock;
}

namespace UICI {

class IMIEMapAction;
class IUISubApp;

// The one main application: it shows one sub-application at a time, keeps
// the one that setup was entered from suspended beneath it, and asks for
// the first-start settings. Construction registers it process-wide.
class IUIMainApp : public IUIReactiveAndMsgHandler, public CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender {
public:
    static constexpr std::int32_t kSetupRunMode = 3;

    explicit IUIMainApp(OMThread* thread = nullptr);
    ~IUIMainApp() override;

    std::string getName() const override { return "UIMainApp"; }

    // A deinitialisation asked for while the initialisation is still under
    // way (a stop during the boot) waits for it to end, so that what it
    // initialised is deinitialised and can end; alone it would be dropped.
    void deinitialize(CUIConfirmationTokenPtr token) override;
    void onUIConfirmDone() override;
    void onUIConfirmFailed() override;

    virtual void enterRunMode(std::int32_t runMode, std::int32_t subMode, CUIConfirmationTokenPtr token);
    virtual void prepareModeChange(CUIConfirmationTokenPtr token);
    // The clock window interface; none in the base.
    virtual CUIClock::IUIWinClock* getClockWindow() { return nullptr; }
    // The knob map the screens push their bindings on; none in the base.
    virtual IMIEMapAction* getEncoderMapping() { return nullptr; }
    virtual IUISubApp* getSubApp(std::int32_t runMode, std::int32_t subMode) = 0;
    virtual void requestSerialNumber() {}
    virtual void requestInitialUserSetup() {}
    virtual void switchToSubApp(std::int32_t runMode, std::int32_t subMode, CUIConfirmationTokenPtr token);
    virtual void forwardPrepareModeChange(CUIConfirmationTokenPtr token);

    IUISubApp* getActiveSubApp() const { return mActive; }
    IUISubApp* getSuspendedSubApp() const { return mSuspended; }

    // The language prompt is asked for once per run (tests start afresh).
    static void resetLanguagePrompt();

protected:
    // Deactivates the active sub-application.
    void doDeinitialize(CUIConfirmationTokenPtr token) override;
    // Starts the active sub-application and then its run mode.
    void startChildren() override;
    bool handleReadyEvent(OMEvent& event) override;

private:
    void startRunMode();
    void firstStartChecks(IUISubApp& active);

    // The waiting deinitialisation's token, the caller's.
    CUIConfirmationTokenPtr takeDeferredDeinitialize();

    IUISubApp* mActive = nullptr;
    IUISubApp* mSuspended = nullptr;
    std::mutex mDeferredLock;
    CUIConfirmationTokenPtr mDeferredDeinitialize;
};

// The registered main application, or none.
IUIMainApp* getMainApp();

} // namespace UICI

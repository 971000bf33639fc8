#pragma once

#include "frame/exmi/cmsgexmthrowexception.h"
#include "ui/uici/iuicmgr.h"

#include <memory>

namespace UIMRX {

class CUIMainApp;

// The UI's subsystem manager: it owns the main application and hands it
// every step of the system on the UI thread. A step with a token that finds
// no main application, or no UI thread to start it on, is confirmed at
// once: the machine runs on without a UI.
class CUICMGR : public UICI::IUICMGR, public EXMI::CMsgEXMThrowException::CMsgEXMThrowExceptionSender {
public:
    static constexpr int kOwnerId = 30;
    static constexpr const char* kFatalErrorInfo = "Error! Please restart machine.";

    CUICMGR();
    ~CUICMGR() override;

    // The owner's name, not the sender's.
    using UICI::IUICMGR::getName;
    int getDefaultPriority() const override { return 0; }
    int getOwnerId() const { return kOwnerId; }
    UICI::IUIMainApp* getMainApp() override;

    // Makes and sets up the main application; the set-up's result is not
    // the step's.
    void doCreateSubSystem() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareModeChange(SYMI::CConfirmationTokenPtr token) override;
    using UICI::IUICMGR::doPrepareModeChange;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doEnterAnyRunMode(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    bool doReadConfiguration() override;
    bool doResolveRelations() override;
    // Tells the exception manager; the process keeps running.
    void onSystemFatalError() override;

private:
    std::unique_ptr<CUIMainApp> mMainApp;
};

} // namespace UIMRX

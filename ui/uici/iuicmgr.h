#pragma once

#include "frame/symi/isubsystemmgr.h"
#include "ui/uici/cuiconfirmationtoken.h"

#include <string>

namespace UICI {

class IUIMainApp;

// The UI's subsystem manager: it maps the system's steps onto the main
// application, on the UI thread. A token step without a main application
// fails the system's token.
class IUICMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr const char* kName = "UIC";

    std::string getName() const override { return kName; }
    bool wantsWinThread() const override { return true; }
    virtual IUIMainApp* getMainApp() = 0;

    // Needs the main application and the UI thread; the main application's
    // statecharts start there before it is initialised.
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareModeChange(SYMI::CConfirmationTokenPtr token) override;
    using SYMI::ISubSystemMGR::doPrepareModeChange;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doEnterAnyRunMode(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    bool doReadConfiguration() override;
    bool doResolveRelations() override;
    void doStart() override;
    void doTerminate() override;

    // Once, not none; registers the manager as a subsystem.
    static void setInstance(IUICMGR* manager);
    static IUICMGR* getInstance();
    // Forgets the manager when it is this one (its destruction, tests).
    static void clearInstance(IUICMGR* manager);

private:
    // A UI token that completes the system token, or none after failing it.
    CUIConfirmationTokenPtr wrap(const SYMI::CConfirmationTokenPtr& token, IUIMainApp*& main);
};

} // namespace UICI

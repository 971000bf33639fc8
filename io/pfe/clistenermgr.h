#pragma once

#include "frame/symi/ichangerunmodecb.h"
#include "frame/symi/isubsystemmgr.h"

#include <memory>

namespace PFE {

class CScriptActivator;

// The platform emulator's part in the boot: subsystem "PFE". Its
// initialise step lets the network's items announce themselves. It has the
// run-mode callback but never registers it, so it is never the mode master.
class CListenerMGR : public SYMI::ISubSystemMGR, public SYMI::IChangeRunModeCB {
public:
    static constexpr int kOwnerId = 13;

    CListenerMGR();
    ~CListenerMGR() override;

    std::string getName() const override { return "PFE"; }
    int getOwnerId() const { return kOwnerId; }
    int getDefaultPriority() const override { return 14; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override;
    // Done when the items have released the token.
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    // Never called: the callback is not registered.
    void onChangeRunModeRejected() override;
    void onInitializationDone() override;

    CScriptActivator* getScriptActivator() const { return mScriptActivator.get(); }

    // Stores the listener once and registers it with the system manager.
    static void setInstance(CListenerMGR* listener);
    static CListenerMGR* getInstance();
    static void clearInstance(CListenerMGR* listener);

private:
    std::unique_ptr<CScriptActivator> mScriptActivator;
};

} // namespace PFE

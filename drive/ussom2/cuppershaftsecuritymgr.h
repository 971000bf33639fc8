#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <memory>
#include <string>

namespace USS {

class CUpperShaftSecurity;

// The upper-shaft security's manager ("USS", 11): makes the security on
// its thread, takes it through the boot steps and hands it the system's
// fatal error.
class CUpperShaftSecurityMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr const char* kName = "USS";
    static constexpr int kOwnerId = 11;

    CUpperShaftSecurityMGR();
    ~CUpperShaftSecurityMGR() override;

    // Stores the one manager and registers it as a subsystem; a second one or
    // none is a failed assertion.
    static void registerInstance(CUpperShaftSecurityMGR* manager);
    static CUpperShaftSecurityMGR* getInstance();

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }
    int getOwnerId() const { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void onSystemFatalError() override;
    void doTerminate() override;

    CUpperShaftSecurity* getSecurity() const { return mSecurity.get(); }

private:
    std::unique_ptr<CUpperShaftSecurity> mSecurity;
};

} // namespace USS

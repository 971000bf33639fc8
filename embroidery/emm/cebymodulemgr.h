#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <memory>
#include <string>

namespace EMM {

class CModuleCmdExecutor;

// The manager of the embroidery-module link, thread owner "EMM": its
// executor carries the module's bytes on the manager's thread.
class CEbyModuleMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr int kOwnerId = 20;

    CEbyModuleMGR();
    ~CEbyModuleMGR() override;

    // Stores the manager once and registers it as a subsystem; a second
    // one or null is a program error.
    static void setInstance(CEbyModuleMGR* instance);

    std::string getName() const override { return "EMM"; }
    int getDefaultPriority() const override { return kOwnerId; }
    int getOwnerId() const { return kOwnerId; }

    void doCreateSubSystem() override;
    // True when an IO-point registry is there.
    bool doResolveRelations() override;
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CModuleCmdExecutor* getExecutor() const { return mExecutor.get(); }

private:
    std::unique_ptr<CModuleCmdExecutor> mExecutor;
};

} // namespace EMM

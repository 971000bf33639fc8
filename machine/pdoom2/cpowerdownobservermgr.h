#pragma once

#include "machine/pdoi/ipowerdownobservermgr.h"

#include <memory>

namespace PDOOM2 {

class CPowerDownObserver;

// The power-down observer's manager: thread owner "PDO" (0).
class CPowerDownObserverMGR : public PDOI::IPowerDownObserverMGR {
public:
    static constexpr const char* kName = "PDO";
    static constexpr int kOwnerId = 0;

    CPowerDownObserverMGR();
    ~CPowerDownObserverMGR() override;

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doStart() override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    PDOI::IPowerDownObserver* getPowerDownObserver() override;
    CPowerDownObserver* getObserver() const { return mObserver.get(); }

private:
    std::unique_ptr<CPowerDownObserver> mObserver;
};

} // namespace PDOOM2

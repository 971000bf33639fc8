#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <memory>

namespace DSS {

class CDisplaySnapShot;

// The display snapshot on port 85 of the service protocol, thread owner
// "DSS".
class CDisplaySnapShotMGR : public SYMI::ISubSystemMGR {
public:
    CDisplaySnapShotMGR();
    ~CDisplaySnapShotMGR() override;

    std::string getName() const override { return "DSS"; }
    int getDefaultPriority() const override { return 24; }

    // Makes the snapshot on the manager's thread.
    void doCreateSubSystem() override;
    bool doReadConfiguration() override { return true; }
    // The UI manager and port 85; false without either.
    bool doResolveRelations() override;
    // Starts the snapshot's chart; one that cannot start fails the token.
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    // Closes port 85 and lets the snapshot go.
    void doTerminate() override;

    CDisplaySnapShot* getSnapShot() const { return mSnapShot.get(); }

    // Stores the manager once and registers it with the system manager;
    // none or a second one is an assertion.
    static void registerInstance(CDisplaySnapShotMGR* manager);
    static CDisplaySnapShotMGR* getInstance();
    static void clearInstance(CDisplaySnapShotMGR* manager);

private:
    // A step without a snapshot is a program error.
    bool hasSnapShot() const;

    std::unique_ptr<CDisplaySnapShot> mSnapShot;
};

} // namespace DSS

#pragma once

#include "links/adxi/idataexchangemgr.h"

#include <memory>

namespace ADX {

class CService;

// The PC data exchange ("ADX", owner id 20): owns the service, which it
// creates on its thread at initialisation.
class CDataExchangeMGR : public ADXI::IDataExchangeMGR {
public:
    static constexpr int kOwnerId = 20;

    CDataExchangeMGR();
    ~CDataExchangeMGR() override;

    std::string getName() const override { return "ADX"; }
    int getDefaultPriority() const override { return kOwnerId; }

    void doCreateSubSystem() override {}
    // Needs the storage-device manager.
    bool doResolveRelations() override;
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doPostCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doStart() override;
    void doEnterAnyRunMode(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override {}

    CService* getService() const { return mService.get(); }

private:
    std::unique_ptr<CService> mService;
};

} // namespace ADX

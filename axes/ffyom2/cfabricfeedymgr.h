#pragma once

#include "axes/ffyi/ifabricfeedymgr.h"

#include <memory>

namespace FFYOM2 {

class CFFYHandler;

// The fabric feed Y's manager ("FFY", 1): makes the handler, reads its
// configuration and queues the first reference run in the calibrate step.
class CFabricFeedYMGR : public FFYI::IFabricFeedYMGR {
public:
    static constexpr int kOwnerId = 1;

    CFabricFeedYMGR();
    ~CFabricFeedYMGR() override;

    int getDefaultPriority() const override { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    // Confirmed at once; the run starts when its window releases it.
    void doCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CFFYHandler* getHandler() const { return mHandler.get(); }

private:
    std::unique_ptr<CFFYHandler> mHandler;
};

} // namespace FFYOM2

#pragma once

#include "axes/npxi/ineedlepositionxmgr.h"

#include <memory>

namespace NPXOM2 {

class CNPXHandler;

// The needle position X's manager ("NPX", 1): makes the handler, reads its
// configuration, queues the first reference run in the calibrate step and
// switches the current off on a fatal error.
class CNeedlePositionXMGR : public NPXI::INeedlePositionXMGR {
public:
    static constexpr int kOwnerId = 1;

    CNeedlePositionXMGR();
    ~CNeedlePositionXMGR() override;

    int getDefaultPriority() const override { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    // Confirmed at once; the run starts when its window releases it.
    void doCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;
    void onSystemFatalError() override;

    CNPXHandler* getHandler() const { return mHandler.get(); }

private:
    std::unique_ptr<CNPXHandler> mHandler;
};

} // namespace NPXOM2

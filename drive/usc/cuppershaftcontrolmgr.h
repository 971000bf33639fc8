#pragma once

#include "drive/usci/iuppershaftcontrol.h"
#include "drive/usci/iuppershaftcontrolmgr.h"

#include <memory>
#include <mutex>

namespace USC {

// Creates the control of the sewing mode for the thread that uses it; one
// control at a time.
class CUpperShaftControlMGR : public USCI::IUpperShaftControlMGR {
public:
    CUpperShaftControlMGR() = default;
    // Drops the control still held and the module's public parameter set.
    ~CUpperShaftControlMGR() override;

    USCI::IUpperShaftControl* createControl(std::int32_t type, OMThread* context) override;
    USCI::IUpperShaftControl* getControl(OMThread* context) override;
    USCI::IUpperShaftControl* getControl(std::int32_t type, OMThread* context, bool create) override;
    bool releaseControl(OMThread* context) override;

private:
    std::mutex mMutex;
    std::unique_ptr<USCI::IUpperShaftControl> mControl;
    OMThread* mContext = nullptr;
};

} // namespace USC

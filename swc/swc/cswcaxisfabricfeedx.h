#pragma once

#include "axes/ffxi/cmsgffxsetmaxtraversingrangemm.h"
#include "axes/ffxi/cmsgffxsetworkfeedmm.h"
#include "swc/swc/cswcdeviceaxis.h"

namespace SWC {

// The sideways fabric feed.
class CSwcAxisFabricFeedX : public CSwcDeviceAxis {
public:
    explicit CSwcAxisFabricFeedX(const char* name);

    // A drive is there when it publishes its state.
    bool isAvailable() override;
    // 0 while the feed dog is lowered.
    void doMove(float aValue) override;

protected:
    bool getDeviceState(FFYI::CStepMapping& mapping, std::optional<std::int32_t>& steps) override;
    void sendMaxTraversingRange() override;

private:
    FFXI::CMsgFFXSetWorkFeedMm::CMsgFFXSetWorkFeedMmSender mFeedSender;
    FFXI::CMsgFFXSetMaxTraversingRangeMm::CMsgFFXSetMaxTraversingRangeMmSender mRangeSender;
};

} // namespace SWC

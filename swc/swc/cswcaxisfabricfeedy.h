#pragma once

#include "axes/ffyi/cmsgffysetmaxtraversingrangemm.h"
#include "axes/ffyi/cmsgffysetworkfeedmm.h"
#include "swc/swc/cswcdeviceaxis.h"

namespace SWC {

// The fabric feed forwards and backwards.
class CSwcAxisFabricFeedY : public CSwcDeviceAxis {
public:
    explicit CSwcAxisFabricFeedY(const char* name);

    // A feed is there when it publishes its state.
    bool isAvailable() override;
    // 0 (moved at once) while the feed dog is lowered; each move is kept as
    // the controller's last fabric-feed-Y value.
    void doMove(float aValue) override;

protected:
    bool getDeviceState(FFYI::CStepMapping& mapping, std::optional<std::int32_t>& steps) override;
    void sendMaxTraversingRange() override;

private:
    FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender mFeedSender;
    FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmSender mRangeSender;
};

} // namespace SWC

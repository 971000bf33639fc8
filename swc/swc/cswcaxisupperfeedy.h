#pragma once

#include "axes/ufyi/cmsgufysetmaxtraversingrangemm.h"
#include "axes/ufyi/cmsgufysetworkfeedmm.h"
#include "swc/swc/cswcdeviceaxis.h"

namespace SWC {

// The feed from above; moves of less than a thousandth are not sent.
class CSwcAxisUpperFeedY : public CSwcDeviceAxis {
public:
    explicit CSwcAxisUpperFeedY(const char* name);

    // A drive is there when it listens for moves.
    bool isAvailable() override;
    void doMove(float aValue) override;
    bool getActualValue(float& value) override;
    // A positive minimum of the state stands for the negative one.
    void getMinMm(float& mm) override;

protected:
    bool getDeviceState(FFYI::CStepMapping& mapping, std::optional<std::int32_t>& steps) override;
    void sendMaxTraversingRange() override;
    float getTolerance() override { return 0.001F; }

private:
    UFYI::CMsgUFYSetWorkFeedMm::CMsgUFYSetWorkFeedMmSender mFeedSender;
    UFYI::CMsgUFYSetMaxTraversingRangeMm::CMsgUFYSetMaxTraversingRangeMmSender mRangeSender;
};

} // namespace SWC

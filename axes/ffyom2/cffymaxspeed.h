#pragma once

#include "axes/ffyi/cmsgffysetmaxtraversingrangemm.h"
#include "drive/umsi/cmsgumspositionsetmaxspeed.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"

#include <cstdint>
#include <limits>

namespace FFYOM2 {

// Limits the main shaft's speed in the window "FFY_SpeedLimit" while feed
// strokes longer than MaxSpeedStitchLength are sewn, and lifts the limit
// once they are not. Its figures are read with the handler's configuration.
class CFFYMaxSpeed : public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedSender,
                     public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                     public FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmReceiver {
public:
    static constexpr const char* kWindowName = "FFY_SpeedLimit";
    // The last speed sent when no limit stands.
    static constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

    // Registers for its window, which makes the main shaft watch it.
    CFFYMaxSpeed();

    void onMessage(const UMSI::CMsgUMSPositionWindowReached&) override {}
    void onMessage(const FFYI::CMsgFFYSetMaxTraversingRangeMm& message) override;

    std::int32_t getLastSpeed() const { return mLastSpeed; }

    double mMaxSpeed = 0.0;
    double mMaxSpeedSlope = 0.0;
    double mMaxSpeedStitchLength = 0.0;

private:
    std::int32_t mLastSpeed = kNoLimit;
};

} // namespace FFYOM2

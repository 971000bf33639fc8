#include "axes/ffyom2/cffymaxspeed.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace FFYOM2 {

CFFYMaxSpeed::CFFYMaxSpeed() { registerWindow(kWindowName, 0); }

void CFFYMaxSpeed::onMessage(const FFYI::CMsgFFYSetMaxTraversingRangeMm& message)
{
    const double longest = std::max(
        std::fabs(static_cast<double>(message.mLowerBound)), std::fabs(static_cast<double>(message.mUpperBound)));
    if (longest > mMaxSpeedStitchLength) {
        const double speed = (mMaxSpeedStitchLength - longest) * mMaxSpeedSlope + mMaxSpeed;
        // A slope that takes the speed below 0 stops at 0.
        const auto rpm = static_cast<std::uint32_t>(std::clamp(speed, 0.0, 4294967295.0));
        if (static_cast<std::int32_t>(rpm) == mLastSpeed)
            return;
        mLastSpeed = static_cast<std::int32_t>(rpm);
        UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedSender::send(std::string(kWindowName), rpm, false);
        return;
    }
    if (mLastSpeed == kNoLimit)
        return;
    mLastSpeed = kNoLimit;
    UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeSender::send(
        std::string(kWindowName), 0u, false);
}

} // namespace FFYOM2

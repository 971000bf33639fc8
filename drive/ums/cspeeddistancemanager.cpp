/*
 * Looks up the highest allowed speed in a table indexed by the encoder steps left, and answers
 * kNoLimit whenever the table, the encoder manager or a position is lacking.
 */
#include "drive/ums/cspeeddistancemanager.h"

#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cwindowencodermanager.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/isercontext.h"

namespace UMS {

std::int32_t CSpeedDistanceManager::getAllowedSpeedAt(std::size_t index) const
{
    return index < mMaxSpeed.size() ? mMaxSpeed[index] : kNoLimit;
}

std::int32_t CSpeedDistanceManager::getAllowedSpeed(CManager2Encoder& window)
{
    if (mMaxSpeed.empty() || mWindows == nullptr || mWindows->getEncoderSize() == 0)
        return kNoLimit;
    std::int32_t position = 0;
    if (!mWindows->readEncoderPosition(position))
        return kNoLimit;
    const auto size = static_cast<std::int64_t>(mWindows->getEncoderSize());
    const std::int64_t start = window.getCurrentStart();
    // The remainder keeps the sign of the difference, so a negative one is lifted by one turn
    // below. With 144 steps, start 10 and the shaft at 140 in direction 1, -130 becomes 14.
    const std::int64_t steps = mWindows->getDirection() == -1 ? (position - start) % size : (start - position) % size;
    return getAllowedSpeedAt(static_cast<std::size_t>(steps < 0 ? steps + size : steps));
}

std::uint32_t CSpeedDistanceManager::getAllowedSpeedForDistance(std::uint32_t steps)
{
    return static_cast<std::uint32_t>(getAllowedSpeedAt(steps));
}

void CSpeedDistanceManager::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleCollection<std::vector<std::int32_t>> speeds("MaxSpeed", &mMaxSpeed);
    sink.addCollection(speeds);
}

} // namespace UMS

#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// The stitch and colour layer being embroidered, with the times of the
// layer and of the design. Readers take the latest one.
class CMsgEBYStitchingStatus : public MSGI::CTypedMessage<CMsgEBYStitchingStatus> {
public:
    ZEL_MESSAGE(CMsgEBYStitchingStatus)
    static constexpr std::uint16_t kPoolSize = 100;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        using M = CMsgEBYStitchingStatus;
        return std::make_tuple(MSGI::attribute("StitchIndex", &M::mStitchIndex),
            MSGI::attribute("LayerIndex", &M::mLayerIndex), MSGI::attribute("LayerTime", &M::mLayerTime),
            MSGI::attribute("TotalTime", &M::mTotalTime));
    }

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const CMsgEBYStitchingStatus> getLastMessage();

    std::uint32_t getStitchIndex() const { return mStitchIndex; }
    std::uint32_t getLayerIndex() const { return mLayerIndex; }
    std::int32_t getLayerTime() const { return mLayerTime; }
    std::int32_t getTotalTime() const { return mTotalTime; }

    std::uint32_t mStitchIndex = 0;
    std::uint32_t mLayerIndex = 0;
    std::int32_t mLayerTime = 0;
    std::int32_t mTotalTime = 0;
};

} // namespace EBYI

#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Embroidering has stopped, and why. The class keeps the latest one for
// the readers that come after it (the power-down write).
class CMsgEBYStitchingStopped : public MSGI::CTypedMessage<CMsgEBYStitchingStopped> {
public:
    ZEL_MESSAGE(CMsgEBYStitchingStopped)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        using M = CMsgEBYStitchingStopped;
        return std::make_tuple(MSGI::attribute("StopReason", &M::mStopReason));
    }

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const CMsgEBYStitchingStopped> getLastMessage();

    std::int32_t getStopReason() const { return mStopReason; }

    std::int32_t mStopReason = 0;
};

} // namespace EBYI

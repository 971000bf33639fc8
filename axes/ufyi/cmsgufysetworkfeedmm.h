#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UFYI {

// Moves the upper feed to FeedMm.
class CMsgUFYSetWorkFeedMm : public MSGI::CTypedMessage<CMsgUFYSetWorkFeedMm> {
public:
    ZEL_MESSAGE(CMsgUFYSetWorkFeedMm)
    static constexpr std::uint16_t kPoolSize = 32;

    static auto attributes() { return std::make_tuple(MSGI::attribute("FeedMm", &CMsgUFYSetWorkFeedMm::mFeedMm)); }

    // An upper-feed drive is there when it listens on the channel.
    static std::uint32_t getReceiverCount() { return channel().getReceiverCount(); }

    float mFeedMm = 0.0F;
};

} // namespace UFYI

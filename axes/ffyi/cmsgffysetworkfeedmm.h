#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace FFYI {

// Moves the feed to FeedMm; Behavior 0 waits for the feed's main-shaft
// window, any other value moves at once.
class CMsgFFYSetWorkFeedMm : public MSGI::CTypedMessage<CMsgFFYSetWorkFeedMm> {
public:
    ZEL_MESSAGE(CMsgFFYSetWorkFeedMm)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("FeedMm", &CMsgFFYSetWorkFeedMm::mFeedMm),
            MSGI::attribute("Behavior", &CMsgFFYSetWorkFeedMm::mBehavior));
    }

    float mFeedMm = 0.0F;
    std::int32_t mBehavior = 0;
};

} // namespace FFYI

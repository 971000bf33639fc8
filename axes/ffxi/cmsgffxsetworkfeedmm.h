#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace FFXI {

// Moves the sideways feed to FeedMm.
class CMsgFFXSetWorkFeedMm : public MSGI::CTypedMessage<CMsgFFXSetWorkFeedMm> {
public:
    ZEL_MESSAGE(CMsgFFXSetWorkFeedMm)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(MSGI::attribute("FeedMm", &CMsgFFXSetWorkFeedMm::mFeedMm)); }

    float mFeedMm = 0.0F;
};

} // namespace FFXI

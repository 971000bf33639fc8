#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace FFYI {

// Moves the feed to a position in steps; Behavior as for the work feed.
class CMsgFFYMoveToPositionSteps : public MSGI::CTypedMessage<CMsgFFYMoveToPositionSteps> {
public:
    ZEL_MESSAGE(CMsgFFYMoveToPositionSteps)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("PositionSteps", &CMsgFFYMoveToPositionSteps::mPositionSteps),
            MSGI::attribute("Behavior", &CMsgFFYMoveToPositionSteps::mBehavior));
    }

    std::int32_t mPositionSteps = 0;
    std::int32_t mBehavior = 0;
};

} // namespace FFYI

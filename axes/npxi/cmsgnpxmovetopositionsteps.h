#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace NPXI {

// Moves the needle to a position in steps; Behavior 0 waits for the move's
// main-shaft window, any other value moves at once.
class CMsgNPXMoveToPositionSteps : public MSGI::CTypedMessage<CMsgNPXMoveToPositionSteps> {
public:
    ZEL_MESSAGE(CMsgNPXMoveToPositionSteps)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("PositionSteps", &CMsgNPXMoveToPositionSteps::mPositionSteps),
            MSGI::attribute("Behavior", &CMsgNPXMoveToPositionSteps::mBehavior));
    }

    std::int32_t mPositionSteps = 0;
    std::int32_t mBehavior = 0;
};

} // namespace NPXI

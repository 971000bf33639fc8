#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UMSI {

// Answers a prohibition that was passed on: Id is its sequence number; State
// 1 when a start had already been let through (wait for the drive to
// stand), else 0.
class CMsgUMSDisableStartResult : public MSGI::CTypedMessage<CMsgUMSDisableStartResult> {
public:
    ZEL_MESSAGE(CMsgUMSDisableStartResult)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("State", &CMsgUMSDisableStartResult::mState, false),
            MSGI::attribute("Id", &CMsgUMSDisableStartResult::mId, false));
    }

    std::int32_t mState = 0;
    std::int32_t mId = 0;
};

} // namespace UMSI

#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UMSI {

// The outcome of a motion request: Id is the request's sequence number; State 1
// started, 0 ended, -1 failed; Left the revolutions still to go; Reason 0,
// or 3 replaced, 4 start disabled or refused, 5 soft stop or refused by the
// upper-shaft safety, 6 exception.
class CMsgUMSResult : public MSGI::CTypedMessage<CMsgUMSResult> {
public:
    ZEL_MESSAGE(CMsgUMSResult)
    static constexpr std::uint16_t kPoolSize = 128;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Id", &CMsgUMSResult::mId, false),
            MSGI::attribute("State", &CMsgUMSResult::mState, false),
            MSGI::attribute("Left", &CMsgUMSResult::mLeft, false),
            MSGI::attribute("Reason", &CMsgUMSResult::mReason, false));
    }

    std::int32_t mId = 0;
    std::int32_t mState = 0;
    std::uint32_t mLeft = 0;
    std::int32_t mReason = 0;
};

} // namespace UMSI

#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UMSI {

// A requested window offset took effect; Id is the request's sequence number.
class CMsgUMSPositionResult : public MSGI::CTypedMessage<CMsgUMSPositionResult> {
public:
    ZEL_MESSAGE(CMsgUMSPositionResult)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Id", &CMsgUMSPositionResult::mId, false),
            MSGI::attribute("Ok", &CMsgUMSPositionResult::mOk, false));
    }

    std::int32_t mId = 0;
    bool mOk = false;
};

} // namespace UMSI

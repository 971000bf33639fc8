#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace TTAI {

// A tension state code for the tension handler: -1 normal, 0 no tension,
// 10 maximum tension.
class CMsgTTASetTension : public MSGI::CTypedMessage<CMsgTTASetTension> {
public:
    ZEL_MESSAGE(CMsgTTASetTension)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgTTASetTension;
        return std::make_tuple(MSGI::attribute("ThreadTension", &M::mThreadTension));
    }

    std::int32_t mThreadTension = 0;
};

} // namespace TTAI

#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace TTAI {

// 0 when a regulation run starts, 1 when it ends; read by PC tools.
class CMsgTTARegulationStateChanged : public MSGI::CTypedMessage<CMsgTTARegulationStateChanged> {
public:
    ZEL_MESSAGE(CMsgTTARegulationStateChanged)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgTTARegulationStateChanged;
        return std::make_tuple(MSGI::attribute("State", &M::mState));
    }

    std::int32_t mState = -1;
};

} // namespace TTAI

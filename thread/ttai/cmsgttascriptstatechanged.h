#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace TTAI {

// The regulation script's progress: 0 starts the regulation, 100 stops the
// running regulation command, 999 raises the regulation's error.
class CMsgTTAScriptStateChanged : public MSGI::CTypedMessage<CMsgTTAScriptStateChanged> {
public:
    ZEL_MESSAGE(CMsgTTAScriptStateChanged)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgTTAScriptStateChanged;
        return std::make_tuple(MSGI::attribute("State", &M::mState));
    }

    std::int32_t mState = -1;
};

} // namespace TTAI

#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UMSI {

// Restarts the over-current timer with the period Start chooses. Made by
// class name.
class CMsgUMSOverCurrentControl : public MSGI::CTypedMessage<CMsgUMSOverCurrentControl> {
public:
    ZEL_MESSAGE(CMsgUMSOverCurrentControl)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Start", &CMsgUMSOverCurrentControl::mStart, false));
    }

    bool mStart = false;
};

} // namespace UMSI

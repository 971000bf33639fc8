#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace KICI {

// Switches a key's LED on or off.
class CMsgKICActivateLED : public MSGI::CTypedMessage<CMsgKICActivateLED> {
public:
    ZEL_MESSAGE(CMsgKICActivateLED)
    static constexpr std::uint16_t kPoolSize = 0;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("LEDID", &CMsgKICActivateLED::mLEDID, false),
            MSGI::attribute("Activate", &CMsgKICActivateLED::mActivate, false));
    }

    std::int32_t mLEDID = 0;
    bool mActivate = false;
};

} // namespace KICI

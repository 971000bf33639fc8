#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace MACI {

// The start-up's welcome screen is to be shown, with its text.
class CMsgMACSystemInitialized : public MSGI::CTypedMessage<CMsgMACSystemInitialized> {
public:
    ZEL_MESSAGE(CMsgMACSystemInitialized)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("WelcomeText", &CMsgMACSystemInitialized::mWelcomeText));
    }

    std::string mWelcomeText;
};

} // namespace MACI

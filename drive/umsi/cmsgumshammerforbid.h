#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UMSI {

// Forbids (true) or permits hammering. Made by class name.
class CMsgUMSHammerForbid : public MSGI::CTypedMessage<CMsgUMSHammerForbid> {
public:
    ZEL_MESSAGE(CMsgUMSHammerForbid)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Forbid", &CMsgUMSHammerForbid::mForbid, false));
    }

    bool mForbid = false;
};

} // namespace UMSI

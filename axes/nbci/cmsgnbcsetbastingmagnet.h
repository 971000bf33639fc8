#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace NBCI {

// Switches the basting magnet; the values of BastingMagnetOn are the
// clutch drive's.
class CMsgNBCSetBastingMagnet : public MSGI::CTypedMessage<CMsgNBCSetBastingMagnet> {
public:
    ZEL_MESSAGE(CMsgNBCSetBastingMagnet)
    static constexpr std::uint16_t kPoolSize = 16;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("BastingMagnetOn", &CMsgNBCSetBastingMagnet::mBastingMagnetOn));
    }

    std::int32_t mBastingMagnetOn = 0;
};

} // namespace NBCI

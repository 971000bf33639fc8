/*
 * Carries one integer, listed for serialisation as "Mode"; a message created without setting it
 * holds 0 and so asks for the mode to be off.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace TTAI {

// 1 switches the calibration apparatus mode on, 0 off.
class CMsgTTASetApparatusMode : public MSGI::CTypedMessage<CMsgTTASetApparatusMode> {
public:
    ZEL_MESSAGE(CMsgTTASetApparatusMode)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgTTASetApparatusMode;
        return std::make_tuple(MSGI::attribute("Mode", &M::mMode));
    }

    std::int32_t mMode = 0;
};

} // namespace TTAI

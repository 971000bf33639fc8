#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace NBCI {

// Whether the needle bar may be uncoupled to skip stitches.
class CMsgNBCEnableDeclutch : public MSGI::CTypedMessage<CMsgNBCEnableDeclutch> {
public:
    ZEL_MESSAGE(CMsgNBCEnableDeclutch)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("NBCDeclutchIsEnabled", &CMsgNBCEnableDeclutch::mNBCDeclutchIsEnabled));
    }

    bool mNBCDeclutchIsEnabled = false;
};

} // namespace NBCI

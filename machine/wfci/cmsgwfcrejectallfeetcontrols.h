#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace WFCI {

// Turns away every wireless foot control that asks to be paired.
class CMsgWFCRejectAllFeetControls : public MSGI::CTypedMessage<CMsgWFCRejectAllFeetControls> {
public:
    ZEL_MESSAGE(CMsgWFCRejectAllFeetControls)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kPoolOnly = true;
};

} // namespace WFCI

#pragma once

#include "messaging/msgi/ctypedmessage.h"

namespace PFE {

// The emulation tick, one per tick of the message timer once the emulator
// runs; the expressions that move with time receive it.
class CMsgPFETick : public MSGI::CTypedMessage<CMsgPFETick> {
public:
    ZEL_MESSAGE(CMsgPFETick)
    static constexpr std::uint16_t kPoolSize = 128;
};

} // namespace PFE

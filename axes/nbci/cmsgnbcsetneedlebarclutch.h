#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace NBCI {

// Couples or uncouples the needle bar; the values of Command are the
// clutch drive's.
class CMsgNBCSetNeedleBarClutch : public MSGI::CTypedMessage<CMsgNBCSetNeedleBarClutch> {
public:
    ZEL_MESSAGE(CMsgNBCSetNeedleBarClutch)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Command", &CMsgNBCSetNeedleBarClutch::mCommand));
    }

    // A clutch drive is there when it listens on the channel.
    static std::uint32_t getReceiverCount() { return channel().getReceiverCount(); }

    std::int32_t mCommand = 0;
};

} // namespace NBCI

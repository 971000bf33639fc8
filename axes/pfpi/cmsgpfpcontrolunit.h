#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace PFPI {

// Switches pressure control on or off. Nothing in the machine sends it; it
// comes by class name (a PC tool). The class keeps the last delivered
// Active value.
class CMsgPFPControlUnit : public MSGI::CTypedMessage<CMsgPFPControlUnit> {
public:
    ZEL_MESSAGE(CMsgPFPControlUnit)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Active", &CMsgPFPControlUnit::mActive)); }

    // Keeps Active as the last one, then delivers (the channel's lock is
    // held).
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Under the channel's lock: Active of the last message delivered, false
    // before the first.
    static bool getLastActive();
    // Back to false. The process never calls it; tests do.
    static void resetLastActive();

    bool mActive = false;
};

} // namespace PFPI

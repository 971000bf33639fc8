#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UMSI {

// Set true forbids starting the motor, false withdraws the sender's own
// prohibition. The sender is the requester: receivers see every
// prohibition, and a withdrawal only when the last one ends. The pool holds
// the three forbid-and-allow cycles of a combination load above its low
// mark while the drive thread is still busy.
class CMsgUMSDisableStart : public MSGI::CTypedMessage<CMsgUMSDisableStart> {
public:
    ZEL_MESSAGE(CMsgUMSDisableStart)
    static constexpr std::uint16_t kPoolSize = 16;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Set", &CMsgUMSDisableStart::mSet, false)); }

    // Keeps the requesters (the channel's lock is held) and delivers only
    // what changes the prohibition.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Under the channel's lock: the Set of the last message delivered.
    static bool isStartDisabled();
    static std::uint32_t getDisableStartReceiverCount();

    bool mSet = false;
};

} // namespace UMSI

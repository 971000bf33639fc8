#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace USSI {

// The upper-shaft security is on (Active true) or off. The process keeps
// the value of the last message delivered and shows it as the observable
// "USS State".
class CMsgUSSState : public MSGI::CTypedMessage<CMsgUSSState> {
public:
    ZEL_MESSAGE(CMsgUSSState)
    static constexpr std::uint16_t kPoolSize = 32;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Active", &CMsgUSSState::mActive, false)); }

    // Keeps the value as the last one, then delivers (the channel's lock is
    // held).
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Under the channel's lock: of the last message delivered, false before
    // the first.
    static bool getLastActive();

    bool mActive = false;
};

} // namespace USSI

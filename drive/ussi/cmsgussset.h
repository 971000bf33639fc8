#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace USSI {

// The main shaft asks the upper-shaft security to switch on (Activate true)
// or off. The process keeps the value of the last message delivered and
// shows it as the observable "USS Set".
class CMsgUSSSet : public MSGI::CTypedMessage<CMsgUSSSet> {
public:
    ZEL_MESSAGE(CMsgUSSSet)
    static constexpr std::uint16_t kPoolSize = 32;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Activate", &CMsgUSSSet::mActivate, false)); }

    // Keeps the value as the last one, then delivers (the channel's lock is
    // held).
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Under the channel's lock: of the last message delivered, false before
    // the first.
    static bool getLastActivate();

    // Sends only when the value differs from the last one delivered; true
    // when it sent.
    static bool sendMsgUSSSet(CMsgUSSSetSender& sender, bool activate);

    bool mActivate = false;
};

} // namespace USSI

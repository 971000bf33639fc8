#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace USCI {

// The machine has started (Started true) or stopped (SoftStop: softly). The
// process keeps the state of the last message delivered.
class CMsgUSCState : public MSGI::CTypedMessage<CMsgUSCState> {
public:
    ZEL_MESSAGE(CMsgUSCState)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Started", &CMsgUSCState::mStarted, false),
            MSGI::attribute("SoftStop", &CMsgUSCState::mSoftStop, false));
    }

    // Keeps the state as the last one, then delivers (the channel's lock is
    // held).
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Under the channel's lock: of the last message delivered, false before
    // the first.
    static bool getLastStarted();
    static bool getLastSoftStop();

    bool mStarted = false;
    bool mSoftStop = false;
};

} // namespace USCI

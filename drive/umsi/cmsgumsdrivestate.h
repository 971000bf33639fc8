#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UMSI {

// The drive moves (1: a move to a window is under way) or stands (0). The
// class keeps the state of the last message delivered.
class CMsgUMSDriveState : public MSGI::CTypedMessage<CMsgUMSDriveState> {
public:
    ZEL_MESSAGE(CMsgUMSDriveState)
    static constexpr std::uint16_t kPoolSize = 32;

    static auto attributes() { return std::make_tuple(MSGI::attribute("State", &CMsgUMSDriveState::mState, false)); }

    // Keeps the state as the last one, then delivers (the channel's lock is
    // held).
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Under the channel's lock: the state of the last message delivered, 0
    // before the first.
    static std::int32_t getLastDriveState();

    std::int32_t mState = 0;
};

} // namespace UMSI

#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UMSI {

// The handshake just before the motor starts: every registered receiver
// must confirm (CMsgUMSImmediatelyBeforeStartOk follows the last
// confirmation), any one can deny (CMsgUMSImmediatelyBeforeStartFailed at
// once). With no receiver registered the start is confirmed at once. The
// handshake has no time limit of its own.
class CMsgUMSImmediatelyBeforeStart : public MSGI::CTypedMessage<CMsgUMSImmediatelyBeforeStart> {
public:
    static constexpr const char* kClassName = "CMsgUMSImmediatelyBeforeStart";
    static constexpr std::uint16_t kPoolSize = 8;
    using CMsgUMSImmediatelyBeforeStartSender = MSGI::CTypedMsgSender<CMsgUMSImmediatelyBeforeStart>;

    // A party of the handshake. It is detached and has no entry until it
    // registers; destroying it unregisters it.
    class CMsgUMSImmediatelyBeforeStartReceiver : public MSGI::CTypedMsgReceiver<CMsgUMSImmediatelyBeforeStart> {
    public:
        ~CMsgUMSImmediatelyBeforeStartReceiver() override;

        void registerImmediatelyBeforeStart();
        void unregisterImmediatelyBeforeStart();
        // The answers to the current handshake.
        void confirmReadyForStart();
        void denyReadyForStart();

    protected:
        CMsgUMSImmediatelyBeforeStartReceiver();
    };

    // Marks every entry pending, or confirms at once when there is none
    // (the channel's lock is held), then delivers.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
};

} // namespace UMSI

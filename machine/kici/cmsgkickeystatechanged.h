#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace KICI {

// A machine key went down (KeyPressed true) or came up. Receivers get only
// the keys they subscribe to; the class keeps the last state of every key
// reported.
class CMsgKICKeyStateChanged : public MSGI::CTypedMessage<CMsgKICKeyStateChanged> {
public:
    static constexpr const char* kClassName = "CMsgKICKeyStateChanged";
    static constexpr std::uint16_t kPoolSize = 16;
    // A send leaves this many blocks of the pool to others.
    static constexpr std::uint32_t kMinFreeBlocks = 3;

    // Out of the channel's list from its construction: it receives the keys
    // it subscribes to, and leaves every key's list when destroyed.
    class CMsgKICKeyStateChangedReceiver : public MSGI::CTypedMsgReceiver<CMsgKICKeyStateChanged> {
    public:
        ~CMsgKICKeyStateChangedReceiver() override;

    protected:
        CMsgKICKeyStateChangedReceiver();
    };

    class CMsgKICKeyStateChangedSender : public MSGI::CTypedMsgSender<CMsgKICKeyStateChanged> {
    public:
        // To the key's subscribers (or only to target); nothing while fewer
        // than kMinFreeBlocks blocks of the pool are free. The sequence
        // number, 0 when nothing was sent.
        std::uint32_t send(std::int32_t keyCode, bool pressed, MSGI::IMsgReceiver* target = nullptr);
    };

    using Sender = CMsgKICKeyStateChangedSender;
    using Receiver = CMsgKICKeyStateChangedReceiver;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("KeyCode", &CMsgKICKeyStateChanged::mKeyCode, false),
            MSGI::attribute("KeyPressed", &CMsgKICKeyStateChanged::mKeyPressed, false));
    }

    // Adds the receiver to the key's list (on) or takes it out, deleting a
    // list that becomes empty. With sendCurrent, a key held down now is
    // reported pressed to that receiver alone.
    static void subscribe(CMsgKICKeyStateChangedReceiver* receiver, std::int32_t keyCode, bool on, bool sendCurrent);
    // The last reported state; false for a key never reported.
    static bool isKeyPressed(std::int32_t keyCode);
    // Whether the key has a list of receivers.
    static bool hasSubscribers(std::int32_t keyCode);
    // Every key back to never reported. The process never calls it; tests do.
    static void resetKeyStates();

    // The channel's receivers (normally none), then the key's state, then
    // the key's subscribers; the channel's lock is held.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    std::int32_t mKeyCode = 0;
    bool mKeyPressed = false;
};

} // namespace KICI

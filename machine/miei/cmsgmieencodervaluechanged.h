#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "messaging/msgi/imsgreceiverlist.h"

#include <cstdint>
#include <map>

namespace MIEI {

// A turn of a manual increment encoder (knob 1 or 2) in ticks, signed by
// direction. Besides the channel's receivers it reaches those subscribed to
// its knob.
class CMsgMIEEncoderValueChanged : public MSGI::CTypedMessage<CMsgMIEEncoderValueChanged> {
public:
    static constexpr const char* kClassName = "CMsgMIEEncoderValueChanged";
    static constexpr std::uint16_t kPoolSize = 16;
    static constexpr bool kKeptByChannel = true;
    // A turn is sent only while the pool has this many free blocks.
    static constexpr std::int32_t kMinFreeBlocks = 3;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("EncoderCode", &CMsgMIEEncoderValueChanged::mEncoderCode),
            MSGI::attribute("Delta", &CMsgMIEEncoderValueChanged::mDelta),
            MSGI::attribute("TicksPerRotation", &CMsgMIEEncoderValueChanged::mTicksPerRotation));
    }

    class CMsgMIEEncoderValueChangedSender : public MSGI::CTypedMsgSender<CMsgMIEEncoderValueChanged> {
    public:
        // 0 when the pool is too low to take the turn.
        std::uint32_t send(std::int32_t code, std::int32_t delta, std::int32_t ticksPerRotation);
    };

    // Gets every turn until it subscribes; from its first subscription on,
    // only the turns of the knobs it is subscribed to.
    class CMsgMIEEncoderValueChangedReceiver : public MSGI::CTypedMsgReceiver<CMsgMIEEncoderValueChanged> {
    public:
        ~CMsgMIEEncoderValueChangedReceiver() override;
        // Once per knob.
        void subscribe(std::int32_t code);
        void unsubscribe(std::int32_t code);
    };

    // The channel's receivers first, then those subscribed to the knob.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Receivers subscribed to the knob (channel lock taken).
    static std::uint32_t getSubscriberCount(std::int32_t code);

    std::int32_t mEncoderCode = 0;
    std::int32_t mDelta = 0;
    std::int32_t mTicksPerRotation = 0;

private:
    // Per knob; a knob's list goes with its last receiver. Guarded by the
    // channel's lock.
    static std::map<std::int32_t, MSGI::IMsgReceiverList>& subscriptions();
};

} // namespace MIEI

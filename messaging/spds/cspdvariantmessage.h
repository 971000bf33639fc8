#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "parameters/pari/cvariant.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"

#include <cstdint>

namespace SPDS {

// A message of the service protocol's package: "Channel", a signed 32-bit
// number, and "Message", a value held by reference.
template <class Derived> class CSpdVariantMessage : public MSGI::CTypedMessage<Derived> {
public:
    CSpdVariantMessage() = default;
    // Takes a reference on the value (none for null).
    CSpdVariantMessage(std::int32_t channel, PARI::CVariant* message)
        : mChannel(channel)
    {
        setMessage(message);
    }
    ~CSpdVariantMessage() override { setMessage(nullptr); }

    std::int32_t getChannelNumber() const { return mChannel; }
    PARI::CVariant* getMessage() const { return mMessage; }
    // Holds the value, releasing the one held before.
    void setMessage(PARI::CVariant* message)
    {
        if (message != nullptr)
            message->addRef();
        PARI::CVariant* old = mMessage;
        mMessage = message;
        if (old != nullptr)
            old->release();
    }

    // A value read replaces the one held.
    void readFrom(SERI::IInputStreamer& streamer) override
    {
        setMessage(nullptr);
        MSGI::CTypedMessage<Derived>::readFrom(streamer);
    }

    void describe(SERI::ISerContext& sink) override
    {
        SERI::CSimpleAttribute<std::int32_t> channel("Channel", &mChannel);
        sink.addSimpleAttribute(channel);
        // Writing streams the value held; reading creates one in the empty
        // slot, and this message takes its first reference.
        PARI::CVariant* slot = mMessage;
        PARI::CVariant::CStreamer value(&slot);
        SERI::CComplexAttribute attribute("Message", &value);
        sink.addComplexAttribute(attribute);
        if (slot != mMessage)
            setMessage(slot);
    }

private:
    std::int32_t mChannel = 0;
    PARI::CVariant* mMessage = nullptr;
};

} // namespace SPDS

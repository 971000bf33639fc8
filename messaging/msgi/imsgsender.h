#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace MSGI {

class IMessage;
class IMsgChannel;
class IMsgReceiver;

// Publishes messages on one channel, stamped with itself as their sender.
// A component embeds one or derives from it; typed senders add send
// operations that build the message from its field values.
class IMsgSender {
public:
    // The channel must be given; registers in its sender list.
    explicit IMsgSender(IMsgChannel* channel);
    virtual ~IMsgSender();

    IMsgSender(const IMsgSender&) = delete;
    IMsgSender& operator=(const IMsgSender&) = delete;

    // Returns the sequence number the message carried; the message may be
    // gone when this returns, so the caller must not touch it afterwards
    // unless it holds a reference of its own.
    std::uint32_t send(IMessage* message, IMsgReceiver* target = nullptr, bool* delivered = nullptr);

    // Run-time class name of the sending object, namespace-qualified.
    const std::string& getName() const;
    IMsgChannel* getChannel() const { return mChannel; }

private:
    IMsgChannel* mChannel;
    mutable std::once_flag mNameOnce;
    mutable std::string mName;
};

} // namespace MSGI

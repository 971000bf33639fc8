/*
 * Stamps messages with their sender and publishes them on its channel, returning the sequence
 * number and, on request, whether a receiver took the message. A sender registers with its channel
 * when built and leaves it when destroyed. Its display name is worked out from the run-time class
 * on first use.
 */
#include "messaging/msgi/imsgsender.h"

#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/msgiassert.h"
#include "messaging/msgi/runtimeclassname.h"

#include <string_view>

namespace MSGI {

namespace {

    // A typed sender used as it is (embedded, not derived from) is shown under
    // the nested name the message classes give it: "MSGI::CTypedMsgSender<
    // KICI::CMsgKICActivateLED>" reads "KICI::CMsgKICActivateLED::
    // CMsgKICActivateLEDSender".
    std::string nestedSenderName(std::string name)
    {
        constexpr std::string_view prefix = "MSGI::CTypedMsgSender<";
        // At least one character must stand between the prefix and the closing '>', so the message
        // name below is never empty.
        if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 || name.back() != '>')
            return name;
        std::string message = name.substr(prefix.size(), name.size() - prefix.size() - 1);
        std::size_t last = message.rfind("::");
        // Without a namespace the whole name serves twice: "MSGI::CTypedMsgSender<CMsgA>" gives
        // "CMsgA::CMsgASender".
        std::string shortName = last == std::string::npos ? message : message.substr(last + 2);
        return message + "::" + shortName + "Sender";
    }

} // namespace

IMsgSender::IMsgSender(IMsgChannel* channel)
    : mChannel(channel)
{
    if (channel == nullptr) {
        reportAssertion("imsgsender", 41);
        return;
    }
    channel->addSender(this);
}

IMsgSender::~IMsgSender()
{
    if (mChannel != nullptr)
        mChannel->removeSender(this);
}

std::uint32_t IMsgSender::send(IMessage* message, IMsgReceiver* target, bool* delivered)
{
    if (delivered != nullptr)
        *delivered = false;
    if (message == nullptr)
        return 0;
    if (mChannel == nullptr) {
        // Nobody will ever hold it: back to its pool.
        std::uint32_t sequenceNumber = message->getSequenceNumber();
        // A release needs a reference to give back, so one is taken first. The sequence number is
        // read before this, as the message may be gone afterwards.
        message->addRef();
        message->release();
        return sequenceNumber;
    }
    message->setSender(this);
    std::uint32_t sequenceNumber = message->getSequenceNumber();
    bool result = mChannel->publish(message, target);
    if (delivered != nullptr)
        *delivered = result;
    return sequenceNumber;
}

const std::string& IMsgSender::getName() const
{
    std::call_once(mNameOnce, [this] { mName = nestedSenderName(runTimeClassName(typeid(*this))); });
    return mName;
}

} // namespace MSGI

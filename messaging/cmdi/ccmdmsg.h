#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgreceiver.h"
#include "messaging/msgi/imsgsender.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CMDI {

namespace detail {

    // The message attribute's object keeps a reference of the command: read
    // anew, the old one is let go first, so that the reader never deletes a
    // message that still has references.
    void readHoldingMessage(ICmd& command, COwned<MSGI::IMessage>& message, SERI::IInputStreamer& streamer);

    // The message's attributes in the byte stream (values only).
    std::string messageBytes(MSGI::IMessage& message);

    // A receiver of any class on the channel it was made for, constructed on the
    // session's thread so that its handler runs there.
    template <class C> class CCommandReceiver : public MSGI::IMsgReceiver {
    public:
        CCommandReceiver(C& command, MSGI::IMsgChannel* channel)
            : IMsgReceiver(channel)
            , mCommand(command)
        {
        }
        void receive(MSGI::IMessage& message) override { mCommand.onMessage(message); }

    private:
        C& mCommand;
    };

} // namespace detail

// Sends its message; fails when no receiver took it. The message's bound
// attributes are filled from the variables when the command starts, and
// every send hands a copy of its own to the receivers, so the next run never
// changes a message that is still on its way.
class CCmdMsg : public CTypedCmd<CCmdMsg> {
public:
    ZEL_COMMAND(CCmdMsg)

    class CSender : public MSGI::IMsgSender {
    public:
        using IMsgSender::IMsgSender;
    };

    static auto attributes() { return std::make_tuple(attribute("Message", &CCmdMsg::mMessage)); }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void doExecute() override;
    void onSessionSet() override;

    COwned<MSGI::IMessage> mMessage;

private:
    std::unique_ptr<CSender> mSender;
};

// Waits for a message of its message's class with the same contents;
// messages with other contents are ignored. TimeoutMs 0 or less waits
// without limit.
class CCmdReceiveMsg : public CTypedCmd<CCmdReceiveMsg> {
public:
    ZEL_COMMAND(CCmdReceiveMsg)

    using CReceiver = detail::CCommandReceiver<CCmdReceiveMsg>;

    static auto attributes()
    {
        return std::make_tuple(
            attribute("TimeoutMs", &CCmdReceiveMsg::mTimeoutMs), attribute("Message", &CCmdReceiveMsg::mMessage));
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void doExecute() override;
    void onTimeout() override;

    // Every message of the channel, on the session's thread.
    void onMessage(MSGI::IMessage& message);

    std::int32_t mTimeoutMs = 0;
    COwned<MSGI::IMessage> mMessage;

private:
    std::unique_ptr<CReceiver> mReceiver;
};

// Installs a listener that copies the bound attributes of every later
// message of its message's class into the variables their aliases name,
// and ends at once.
class CCmdReceiveMsgToVariable : public CTypedCmd<CCmdReceiveMsgToVariable> {
public:
    ZEL_COMMAND(CCmdReceiveMsgToVariable)

    using CReceiver = detail::CCommandReceiver<CCmdReceiveMsgToVariable>;

    static auto attributes() { return std::make_tuple(attribute("Message", &CCmdReceiveMsgToVariable::mMessage)); }

    void readFrom(SERI::IInputStreamer& streamer) override;
    // The bindings work the other way: from messages into variables.
    bool applyVariables() override { return true; }
    void doExecute() override;

    void onMessage(MSGI::IMessage& message);

    COwned<MSGI::IMessage> mMessage;

private:
    std::unique_ptr<CReceiver> mReceiver;
};

} // namespace CMDI

#include "messaging/cmdi/ccmdmsg.h"

#include "messaging/cmdi/cattributetovariablestreamer.h"
#include "messaging/msgi/imsgfactory.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/tcsi/tracetypes.h"

namespace CMDI {

namespace detail {

    void readHoldingMessage(ICmd& command, COwned<MSGI::IMessage>& message, SERI::IInputStreamer& streamer)
    {
        message.reset();
        command.ICmd::readFrom(streamer);
        if (message)
            message->addRef();
    }

    std::string messageBytes(MSGI::IMessage& message)
    {
        std::string bytes;
        SERI::CBinaryBufferWriter writer(bytes);
        SERI::CObj2ByteStream stream(&writer);
        message.writeTo(stream);
        writer.flush();
        return bytes;
    }

    namespace {

        // Reads the attributes of the bytes into the message.
        bool readBytes(const std::string& bytes, MSGI::IMessage& message)
        {
            SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            SERI::CByteStream2Obj stream(&reader);
            message.readFrom(stream);
            // The state: a message that ends the bytes leaves them all read.
            return stream.getState() == SERI::IStreamer::eGood;
        }

        // A message of the same class with the same attributes, on the heap, with
        // no references yet; none when the class cannot be made.
        MSGI::IMessage* copyOf(MSGI::IMessage& message)
        {
            MSGI::TMsgCreator creator = MSGI::IMsgFactory::getInstance().findCreator(message.getClassName());
            MSGI::IMessage* copy = creator != nullptr ? creator(false) : nullptr;
            if (copy == nullptr)
                return nullptr;
            if (!readBytes(messageBytes(message), *copy)) {
                copy->destroy();
                return nullptr;
            }
            return copy;
        }

    } // namespace

} // namespace detail

// ---- CCmdMsg ------------------------------------------------------------------------

void CCmdMsg::readFrom(SERI::IInputStreamer& streamer) { detail::readHoldingMessage(*this, mMessage, streamer); }

void CCmdMsg::onSessionSet()
{
    if (mMessage && !mSender) {
        if (MSGI::IMsgChannel* channel = mMessage->getChannel())
            mSender = std::make_unique<CSender>(channel);
    }
}

void CCmdMsg::doExecute()
{
    MSGI::IMessage* copy = mMessage && mSender ? detail::copyOf(*mMessage) : nullptr;
    if (copy == nullptr) {
        trace("No Sender or Message!", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    bool delivered = false;
    mSender->send(copy, nullptr, &delivered);
    if (delivered) {
        notifySuccessful();
        return;
    }
    trace(std::string("No Receiver for: ") + mMessage->getClassName(), TCSI::eTraceWarning);
    notifyFailed();
}

// ---- CCmdReceiveMsg --------------------------------------------------------------------

void CCmdReceiveMsg::readFrom(SERI::IInputStreamer& streamer) { detail::readHoldingMessage(*this, mMessage, streamer); }

void CCmdReceiveMsg::doExecute()
{
    if (!mReceiver) {
        if (!mMessage || mMessage->getChannel() == nullptr) {
            trace("No Message!", TCSI::eTraceError);
            notifyFailed();
            return;
        }
        mReceiver = std::make_unique<CReceiver>(*this, mMessage->getChannel());
    }
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
    mReceiver->attachToChannel();
}

void CCmdReceiveMsg::onMessage(MSGI::IMessage& message)
{
    if (!isRunning() || !mMessage)
        return;
    if (detail::messageBytes(*mMessage) != detail::messageBytes(message))
        return;
    mReceiver->detachFromChannel();
    notifySuccessful();
}

void CCmdReceiveMsg::onTimeout()
{
    if (mReceiver)
        mReceiver->detachFromChannel();
    notifyFailed();
}

// ---- CCmdReceiveMsgToVariable --------------------------------------------------------------

void CCmdReceiveMsgToVariable::readFrom(SERI::IInputStreamer& streamer)
{
    detail::readHoldingMessage(*this, mMessage, streamer);
}

void CCmdReceiveMsgToVariable::doExecute()
{
    if (getBindings().empty()) {
        trace("No ALIAS-Attributes defined for Message!", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    if (mReceiver) {
        notifySuccessful();
        return;
    }
    if (!mMessage || mMessage->getChannel() == nullptr) {
        trace("No Message!", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    mReceiver = std::make_unique<CReceiver>(*this, mMessage->getChannel());
    mReceiver->attachToChannel();
    notifySuccessful();
}

void CCmdReceiveMsgToVariable::onMessage(MSGI::IMessage& message)
{
    if (!mMessage || getSession() == nullptr)
        return;
    if (!detail::readBytes(detail::messageBytes(message), *mMessage))
        return;
    CAttributeToVariableStreamer streamer(*this);
    for (const TBinding& binding : getBindings()) {
        if (binding.isEmpty())
            continue;
        streamer.writeSimpleAttribute(*binding);
        if (!streamer.isValueSet())
            trace(streamer.getErrorText(), TCSI::eTraceError);
    }
}

} // namespace CMDI

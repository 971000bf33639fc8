/*
 * Builds a message from a class name and XML text and publishes a new copy on each run. load reads
 * the text into a model message and flattens that to bytes; makeCopy fills a new message from the
 * bytes; doAction sends it on the model message's channel. load must have succeeded before the
 * other steps, since they use the members it sets.
 */
#include "ui/uicutil/cuiactionsendmsg.h"

#include "messaging/msgi/imessage.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/tcsi/ctracearea.h"
#include "ui/uicutil/uicutiltrace.h"

namespace UICUtil {

CUIActionSendMsg::CUIActionSendMsg(const char* className, const char* content)
    : mClassName(className != nullptr ? className : "")
    , mContent(std::string("<OBJECT>") + (content != nullptr ? content : "") + "</OBJECT>")
{
}

CUIActionSendMsg::~CUIActionSendMsg()
{
    if (mMessage != nullptr)
        mMessage->release();
    delete mSender;
}

bool CUIActionSendMsg::load()
{
    // Set only by a load that succeeded, so a failed one is tried, and traced, again on the next
    // run.
    if (mMessage != nullptr)
        return true;
    MSGI::TMsgCreator creator = MSGI::IMsgFactory::getInstance().findCreator(mClassName.c_str());
    if (creator == nullptr) {
        traceText(TCSI::eTraceError, "Unknown MsgName: " + mClassName);
        return false;
    }
    MSGI::IMessage* message = creator(false);
    if (message == nullptr)
        return false;
    // This reference becomes the one the members hold; the failure path below gives it back.
    message->addRef();
    SERI::CTextFileInput::TReaderPtr reader(
        new SERI::CStringBufferReader(mContent.c_str(), static_cast<std::int32_t>(mContent.size())));
    SERI::CTextFileInput input(reader, SERI::CTextFileOutput::eCompactXml);
    // The input can be bad before anything is read, so the state is checked here and again after
    // streaming.
    if (input.getState() == SERI::IStreamer::eGood)
        input.streamInPlace(*message);
    if (input.getState() != SERI::IStreamer::eGood) {
        traceText(TCSI::eTraceError, "Failed to load MsgContent: " + mContent);
        message->release();
        return false;
    }
    std::string bytes;
    {
        SERI::CBinaryBufferWriter writer(bytes);
        SERI::CObj2ByteStream streamer(&writer);
        streamer.streamInPlace(*message);
        // The bytes are complete only after the flush, and the writer is gone before the string is
        // moved.
        streamer.flush();
    }
    mCreator = creator;
    mMessage = message;
    mBytes = std::move(bytes);
    return true;
}

// Needs a successful load, as mCreator is null until then. The copy is returned without a
// reference taken, and doAction passes it on or lets it go.
MSGI::IMessage* CUIActionSendMsg::makeCopy() const
{
    MSGI::IMessage* copy = mCreator(false);
    if (copy == nullptr)
        return nullptr;
    SERI::CBinaryBufferReader reader(mBytes.data(), static_cast<std::int32_t>(mBytes.size()));
    SERI::CByteStream2Obj streamer(&reader);
    streamer.streamInPlace(*copy);
    return copy;
}

void CUIActionSendMsg::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (!load())
        return;
    MSGI::IMessage* copy = makeCopy();
    if (copy == nullptr)
        return;
    if (mMessage->getChannel() == nullptr) {
        // A class that is never published: the copy goes again.
        copy->addRef();
        copy->release();
        return;
    }
    // Made at the first send and reused, as the channel comes from the same held message each
    // time.
    if (mSender == nullptr)
        mSender = new CSender(mMessage->getChannel());
    mSender->send(copy);
}

} // namespace UICUtil

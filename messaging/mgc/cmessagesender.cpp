#include "messaging/mgc/cmessagesender.h"

#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/mgc/cxmltext.h"
#include "messaging/mgc/mgcevents.h"
#include "messaging/mgc/mgctrace.h"
#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/spdi/cportevent.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "oxf/OMChart.h"
#include "oxf/OXF.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace MGC {

namespace {
    constexpr std::size_t kMaxText = 65535;
} // namespace

// ROOT { initialized }
struct CMessageSender::Chart : OMChart<CMessageSender, Chart> {
    using OMChart::OMChart;

    class CMessageSender_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CMessageSender_initialized : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            SPDI::resumePortEvents<evMGCSenderSerialProtokollReceived>(
                o(), o().mReceivedPending, { &o().mSentPending, &o().mFailedPending }, "cmessagesender", 313);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evMGCSenderSerialProtokollReceived::kId:
                o().mReceivedPending.store(false);
                o().processReceived();
                return OMTakeResult::Consumed;
            case evMGCSenderSerialProtokollSent::kId:
                o().mSentPending.store(false);
                return OMTakeResult::Consumed;
            case evMGCSenderSerialProtokollConnectionFailed::kId:
                o().mFailedPending.store(false);
                return OMTakeResult::NotConsumed;
            default:
                if (isTimeoutFor(ev, o().mPace)) {
                    o().mPace = OMTimeoutHandle {};
                    o().onPaceStep();
                    return OMTakeResult::Consumed;
                }
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CMessageSender_ROOT root { *this };
    CMessageSender_initialized initialized { *this, root, OMInitial };
};

void CMessageSender::CSenderRecord::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> id("MessageId", &mMessageId);
    sink.addSimpleAttribute(id);
    SERI::CSimpleAttribute<std::string> name("MessageName", &mMessageName);
    sink.addSimpleAttribute(name);
}

CMessageSender::CMessageSender(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CMessageSender::~CMessageSender()
{
    dropMessage();
    releasePublished();
    mPort.reset();
}

bool CMessageSender::openPort()
{
    SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance();
    if (protocol == nullptr)
        return false;
    mPort = protocol->openPort(kPortId, this);
    return mPort != nullptr;
}

void CMessageSender::closePort()
{
    if (!mPort) {
        TCSI::assertFailed("cmessagesender", 196);
        return;
    }
    // Nothing more is published for the PC: no step looks at the machine again.
    if (mPace)
        cancelTimeout(mPace);
    releasePublished();
    if (SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance())
        protocol->closePort(*mPort);
    mPort.reset();
}

template <class Event> void CMessageSender::postOnce(std::atomic<bool>& pending, std::int32_t assertLine)
{
    SPDI::postPortEvent<Event>(*this, pending, "cmessagesender", assertLine);
}

void CMessageSender::onConnectionFailed() { postOnce<evMGCSenderSerialProtokollConnectionFailed>(mFailedPending, 301); }

void CMessageSender::onLinkDown() { postOnce<evMGCSenderSerialProtokollConnectionFailed>(mFailedPending, 307); }

void CMessageSender::onReceived() { postOnce<evMGCSenderSerialProtokollReceived>(mReceivedPending, 313); }

void CMessageSender::onSent() { postOnce<evMGCSenderSerialProtokollSent>(mSentPending, 319); }

void CMessageSender::processReceived()
{
    if (!mPort) {
        TCSI::assertFailed("cmessagesender", 325);
        return;
    }
    while (!previousStillAtWork()) {
        SPDI::CTypedReaderPtr datagram = mPort->getNextReceived();
        if (datagram.isEmpty())
            return;
        handleSendRequest(*datagram);
    }
    if (!mPace)
        mPace = scheduleTimeout(paceStepMs());
}

unsigned CMessageSender::paceStepMs()
{
    // A timeout is never shorter than the framework's tick.
    return std::max(1u, OXF::tickMs());
}

void CMessageSender::onPaceStep()
{
    if (!mPort)
        return;
    mPacedMs += paceStepMs();
    processReceived();
}

bool CMessageSender::previousStillAtWork()
{
    if (mPublished == nullptr)
        return false;
    if (mPacedMs < kPaceLimitMs) {
        // Ours, and the channel's when it keeps the latest of its class.
        const std::int32_t settled = mPublishedChannel->getKeptMessage() == mPublished ? 2 : 1;
        if (mPublished->getRefCount() > settled)
            return true;
        if (pendingEventsElsewhere() > mPendingBefore)
            return true;
    }
    releasePublished();
    return false;
}

std::size_t CMessageSender::pendingEventsElsewhere() const
{
    return THM::CThreadMGR::hasInstance() ? THM::CThreadMGR::getInstance()->getPendingEventCount(getThread()) : 0;
}

void CMessageSender::releasePublished()
{
    MSGI::IMessage* message = mPublished;
    mPublished = nullptr;
    mPublishedChannel = nullptr;
    mPacedMs = 0;
    if (message != nullptr)
        message->release();
}

void CMessageSender::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute message("Message", &mMessage, &MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance());
    sink.addComplexAttribute(message);
}

void CMessageSender::dropMessage()
{
    MSGI::IMessage* message = mMessage;
    mMessage = nullptr;
    if (message == nullptr)
        return;
    if (message->getRefCount() > 0)
        message->release();
    else
        message->destroy();
}

void CMessageSender::handleSendRequest(BTI::ITypedReader& datagram)
{
    dropMessage();
    std::string request;
    datagram.readString(request);
    // A message read only in part is not published: the PC gets the answer
    // of a request without a message.
    if (!CXmlText::read(request, *this)) {
        traceError("CMessageSender: not a send request: ", request);
        dropMessage();
    }
    if (mMessage != nullptr)
        mMessage->addRef();

    std::string answer;
    CXmlText::write(*this, answer);
    MSGI::IMsgChannel* channel = mMessage != nullptr ? mMessage->getChannel() : nullptr;
    if (channel != nullptr) {
        CSender sender(channel);
        const std::size_t pendingBefore = pendingEventsElsewhere();
        sender.mMessageId = static_cast<std::int32_t>(sender.send(mMessage));
        sender.mMessageName = mMessage->getClassName();
        CXmlText::write(sender, answer);
        releasePublished();
        mPublished = mMessage;
        mPublishedChannel = channel;
        mPendingBefore = pendingBefore;
        mMessage = nullptr;
    } else {
        CSenderRecord none;
        CXmlText::write(none, answer);
    }
    dropMessage();

    if (!mPort)
        return;
    if (answer.size() > kMaxText) {
        traceError("CMessageSender: answer too long for the link: ", answer.substr(0, 64));
        return;
    }
    SPDI::CTypedWriterPtr writer = mPort->createWriter();
    if (!writer.isEmpty())
        writer->writeString(answer);
}

} // namespace MGC

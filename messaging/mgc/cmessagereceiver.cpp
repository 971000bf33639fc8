#include "messaging/mgc/cmessagereceiver.h"

#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "messaging/mgc/cxmltext.h"
#include "messaging/mgc/mgcevents.h"
#include "messaging/mgc/mgctrace.h"
#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/spdi/cportevent.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "oxf/OMChart.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

namespace MGC {

namespace {
    // The length field of a datagram's text string.
    constexpr std::size_t kMaxText = 65535;
} // namespace

// ROOT { initialized }
struct CMessageReceiver::Chart : OMChart<CMessageReceiver, Chart> {
    using OMChart::OMChart;

    class CMessageReceiver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CMessageReceiver_initialized : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            SPDI::resumePortEvents<evMGCReceiverSerialProtokollReceived>(
                o(), o().mReceivedPending, { &o().mSentPending, &o().mFailedPending }, "cmessagereceiver", 345);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evMGCReceiverSerialProtokollReceived::kId:
                o().mReceivedPending.store(false);
                o().processReceived();
                return OMTakeResult::Consumed;
            case evMGCReceiverSerialProtokollSent::kId:
                o().mSentPending.store(false);
                return OMTakeResult::Consumed;
            case evMGCReceiverSerialProtokollConnectionFailed::kId:
                // A lost link loses only the datagrams in flight.
                o().mFailedPending.store(false);
                return OMTakeResult::NotConsumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CMessageReceiver_ROOT root { *this };
    CMessageReceiver_initialized initialized { *this, root, OMInitial };
};

CMessageReceiver::CReceiver::CReceiver(MSGI::IMessage& prototype, std::string className, CMessageReceiver& owner)
    : IMsgReceiver(prototype.getChannel())
    , mClassName(std::move(className))
    , mOwner(owner)
    , mPrototype(prototype)
{
    mPrototype.addRef();
}

CMessageReceiver::CReceiver::~CReceiver()
{
    listen(false);
    mPrototype.release();
}

void CMessageReceiver::CReceiver::listen(bool on) { mPrototype.listenToClass(*this, on); }

void CMessageReceiver::CReceiver::receive(MSGI::IMessage& message)
{
    // The queued delivery holds the message while it is written.
    mMessageId = static_cast<std::int32_t>(message.getSequenceNumber());
    mMessage = &message;
    std::string text;
    const bool written = CXmlText::write(*this, text);
    mMessage = nullptr;
    if (!written) {
        traceError("CMessageReceiver: cannot write ", mClassName);
        return;
    }
    mOwner.send(text);
}

void CMessageReceiver::CReceiver::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute message("Message", &mMessage, &MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance());
    sink.addComplexAttribute(message);
    SERI::CSimpleAttribute<std::int32_t> id("MessageId", &mMessageId);
    sink.addSimpleAttribute(id);
}

CMessageReceiver::CMessageReceiver(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CMessageReceiver::~CMessageReceiver()
{
    // Forwarders leave their channels before the port goes.
    mForwarders.clear();
    mPort.reset();
}

bool CMessageReceiver::openPort()
{
    SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance();
    if (protocol == nullptr)
        return false;
    mPort = protocol->openPort(kPortId, this);
    return mPort != nullptr;
}

void CMessageReceiver::closePort()
{
    if (!mPort) {
        TCSI::assertFailed("cmessagereceiver", 208);
        return;
    }
    if (SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance())
        protocol->closePort(*mPort);
    mPort.reset();
}

template <class Event> void CMessageReceiver::postOnce(std::atomic<bool>& pending, std::int32_t assertLine)
{
    SPDI::postPortEvent<Event>(*this, pending, "cmessagereceiver", assertLine);
}

void CMessageReceiver::onConnectionFailed()
{
    postOnce<evMGCReceiverSerialProtokollConnectionFailed>(mFailedPending, 321);
}

void CMessageReceiver::onLinkDown() { postOnce<evMGCReceiverSerialProtokollConnectionFailed>(mFailedPending, 327); }

void CMessageReceiver::onReceived() { postOnce<evMGCReceiverSerialProtokollReceived>(mReceivedPending, 333); }

void CMessageReceiver::onSent() { postOnce<evMGCReceiverSerialProtokollSent>(mSentPending, 339); }

void CMessageReceiver::processReceived()
{
    if (!mPort) {
        TCSI::assertFailed("cmessagereceiver", 345);
        return;
    }
    for (SPDI::CTypedReaderPtr datagram = mPort->getNextReceived(); !datagram.isEmpty();
         datagram = mPort->getNextReceived())
        handleRegistration(*datagram);
}

void CMessageReceiver::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<bool> reg("Register", &mRegister);
    sink.addSimpleAttribute(reg);
    SERI::CSimpleAttribute<std::string> name("MessageName", &mMessageName);
    sink.addSimpleAttribute(name);
}

void CMessageReceiver::handleRegistration(BTI::ITypedReader& datagram)
{
    // Each request starts from an empty record, so that nothing of the one
    // before is taken for it.
    mRegister = false;
    mMessageName.clear();
    std::string text;
    datagram.readString(text);
    if (!CXmlText::read(text, *this) || mMessageName.empty()) {
        traceError("CMessageReceiver: not a registration: ", text);
        return;
    }
    // The name comes from the PC: an unknown one is traced, not asserted.
    SERI::IComplexType* created = MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance().create(mMessageName.c_str());
    auto* prototype = dynamic_cast<MSGI::IMessage*>(created);
    if (prototype == nullptr) {
        delete created;
        traceError("CMessageReceiver: unknown message class ", mMessageName);
        return;
    }
    prototype->addRef();
    const std::string className = prototype->getClassName();
    if (prototype->getChannel() == nullptr) {
        prototype->release();
        traceError("CMessageReceiver: message class without channel ", className);
        return;
    }
    // The first registration's prototype stays with the forwarder.
    auto found = mForwarders.find(className);
    if (found == mForwarders.end())
        found = mForwarders.emplace(className, std::make_unique<CReceiver>(*prototype, className, *this)).first;
    prototype->release();
    found->second->listen(mRegister);
}

CMessageReceiver::CReceiver* CMessageReceiver::findForwarder(const std::string& className) const
{
    auto found = mForwarders.find(className);
    return found != mForwarders.end() ? found->second.get() : nullptr;
}

void CMessageReceiver::send(const std::string& text)
{
    if (!mPort)
        return;
    if (text.size() > kMaxText) {
        traceError("CMessageReceiver: message too long for the link: ", text.substr(0, 64));
        return;
    }
    SPDI::CTypedWriterPtr writer = mPort->createWriter();
    if (writer.isEmpty())
        return;
    writer->writeString(text);
}

} // namespace MGC

#include "messaging/spds/cspdcommunicationchannelcontext.h"

#include "frame/ossi/ossiassert.h"
#include "messaging/spds/cspdcommunicationchannelreceiver.h"
#include "messaging/spds/cspdcommunicationchannelsender.h"
#include "messaging/spds/spdsevents.h"
#include "oxf/OMChart.h"

namespace SPDS {

// ROOT { started (initial) }
struct CSpdCommunicationChannelContext::Chart : OMChart<CSpdCommunicationChannelContext, Chart> {
    using OMChart::OMChart;

    class CSpdCommunicationChannelContext_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CSpdCommunicationChannelContext_started : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evSPDCommunicationChannelTransmissionError::kId:
                return OMTakeResult::Consumed;
            case evSPDCommunicationChannelSent::kId: {
                onCommunicationChannelTransfer_Event sent(static_cast<evSPDCommunicationChannelSent&>(ev).getCount());
                o().sender_->dispatchNow(sent);
                return OMTakeResult::Consumed;
            }
            case evSPDCommunicationChannelDisconnected::kId: {
                onCommunicationChannelDisconnected_Event toReceiver;
                o().receiver_->dispatchNow(toReceiver);
                onCommunicationChannelDisconnected_Event toSender;
                o().sender_->dispatchNow(toSender);
                return OMTakeResult::Consumed;
            }
            case evSPDCommunicationChannelConnected::kId: {
                onCommunicationChannelConnected_Event toReceiver;
                o().receiver_->dispatchNow(toReceiver);
                onCommunicationChannelConnected_Event toSender;
                o().sender_->dispatchNow(toSender);
                return OMTakeResult::Consumed;
            }
            case evSPDCommunicationChannelReceived::kId: {
                onCommunicationChannelTransfer_Event received(
                    static_cast<evSPDCommunicationChannelReceived&>(ev).getCount());
                o().receiver_->dispatchNow(received);
                return OMTakeResult::Consumed;
            }
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CSpdCommunicationChannelContext_ROOT root{*this};
    CSpdCommunicationChannelContext_started started{*this, root, OMInitial};
};

CSpdCommunicationChannelContext::CSpdCommunicationChannelContext(const std::string& name,
                                                                 IOPI::ICommunicationChannel* channel,
                                                                 OMThread* thread, std::uint32_t framesPerWrite)
    : OMReactive(thread)
    , name_(name)
    , channel_(channel)
{
    ZEL_ASSERT(channel_ != nullptr);
    mChart.make(*this);
    if (channel_ == nullptr)
        return;

    receiver_ = std::make_unique<CSpdCommunicationChannelReceiver>(*channel_, thread, getLinkMutex());
    const bool receiverStarted = receiver_->startBehavior();
    ZEL_ASSERT(receiverStarted);
    sender_ = std::make_unique<CSpdCommunicationChannelSender>(*channel_, thread, framesPerWrite);
    setReceiverAndSender(receiver_.get(), sender_.get());
    const bool started = startBehavior();
    ZEL_ASSERT(started);

    const bool available = channel_->isAvailable();
    ZEL_ASSERT(available);
    const bool registered = channel_->registerCallback(this);
    ZEL_ASSERT(registered);
    const bool senderStarted = sender_->startBehavior();
    ZEL_ASSERT(senderStarted);
}

CSpdCommunicationChannelContext::~CSpdCommunicationChannelContext()
{
    // The channel's reports of the close below find no one to post to.
    closing_.store(true);
    detachAllPorts();
    setReceiverAndSender(nullptr, nullptr);
    sender_.reset();
    receiver_.reset();
    if (channel_ != nullptr) {
        channel_->close();
        const bool removed = channel_->unregisterCallback(this);
        ZEL_ASSERT(removed);
    }
}

void CSpdCommunicationChannelContext::post(OMEvent* ev)
{
    if (closing_.load()) {
        delete ev;
        return;
    }
    const bool posted = gen(ev);
    ZEL_ASSERT(posted);
}

void CSpdCommunicationChannelContext::onConnected()
{
    post(new evSPDCommunicationChannelConnected());
}

void CSpdCommunicationChannelContext::onDisconnected()
{
    post(new evSPDCommunicationChannelDisconnected());
}

void CSpdCommunicationChannelContext::onReceived(std::uint32_t count)
{
    post(new evSPDCommunicationChannelReceived(count));
}

void CSpdCommunicationChannelContext::onSent(std::uint32_t count)
{
    post(new evSPDCommunicationChannelSent(count));
}

void CSpdCommunicationChannelContext::onTransmissionError()
{
    post(new evSPDCommunicationChannelTransmissionError());
}

} // namespace SPDS

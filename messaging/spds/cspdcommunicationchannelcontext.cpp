/*
 * Moves the reports of a byte channel onto the link's thread and hands them to the link's receiver
 * and sender. Each channel callback only posts an event; the chart's single state takes it on the
 * thread and dispatches a matching event synchronously, so one report is worked through before the
 * next. Construction has both halves and the chart in place before the channel learns of the
 * callback. Destruction first turns posting off, then takes the link apart and closes the channel.
 */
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
            // Passed to neither half, so a transmission error by itself changes nothing in the
            // link.
            case evSPDCommunicationChannelTransmissionError::kId:
                return OMTakeResult::Consumed;
            case evSPDCommunicationChannelSent::kId: {
                // Sent and received counts travel on as the same event type; which half gets it
                // tells the direction.
                onCommunicationChannelTransfer_Event sent(static_cast<evSPDCommunicationChannelSent&>(ev).getCount());
                o().mSender->dispatchNow(sent);
                return OMTakeResult::Consumed;
            }
            case evSPDCommunicationChannelDisconnected::kId: {
                // The event can live on the stack because dispatchNow is done with it on return.
                // Each half gets an event of its own, the receiver first, as on connecting.
                onCommunicationChannelDisconnected_Event toReceiver;
                o().mReceiver->dispatchNow(toReceiver);
                onCommunicationChannelDisconnected_Event toSender;
                o().mSender->dispatchNow(toSender);
                return OMTakeResult::Consumed;
            }
            case evSPDCommunicationChannelConnected::kId: {
                onCommunicationChannelConnected_Event toReceiver;
                o().mReceiver->dispatchNow(toReceiver);
                onCommunicationChannelConnected_Event toSender;
                o().mSender->dispatchNow(toSender);
                return OMTakeResult::Consumed;
            }
            case evSPDCommunicationChannelReceived::kId: {
                onCommunicationChannelTransfer_Event received(
                    static_cast<evSPDCommunicationChannelReceived&>(ev).getCount());
                o().mReceiver->dispatchNow(received);
                return OMTakeResult::Consumed;
            }
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CSpdCommunicationChannelContext_ROOT root { *this };
    CSpdCommunicationChannelContext_started started { *this, root, OMInitial };
};

CSpdCommunicationChannelContext::CSpdCommunicationChannelContext(
    const std::string& name, IOPI::ICommunicationChannel* channel, OMThread* thread, std::uint32_t framesPerWrite)
    : OMReactive(thread)
    , mName(name)
    , mChannel(channel)
{
    ZEL_ASSERT(mChannel != nullptr);
    mChart.make(*this);
    // Without a channel the object exists but has neither receiver nor sender, so getReceiver and
    // getSender must not be called on it.
    if (mChannel == nullptr)
        return;

    // Receiver and sender are given the same link mutex, which guards what they share.
    mReceiver = std::make_unique<CSpdCommunicationChannelReceiver>(*mChannel, thread, getLinkMutex());
    const bool receiverStarted = mReceiver->startBehavior();
    ZEL_ASSERT(receiverStarted);
    mSender = std::make_unique<CSpdCommunicationChannelSender>(*mChannel, thread, getLinkMutex(), framesPerWrite);
    setReceiverAndSender(mReceiver.get(), mSender.get());
    const bool started = startBehavior();
    ZEL_ASSERT(started);

    const bool available = mChannel->isAvailable();
    ZEL_ASSERT(available);
    // Only now may the channel report: the chart is running and both halves exist to take what it
    // dispatches.
    const bool registered = mChannel->registerCallback(this);
    ZEL_ASSERT(registered);
    // The sender starts last, so whatever its start makes the channel report already finds the
    // callback registered.
    const bool senderStarted = mSender->startBehavior();
    ZEL_ASSERT(senderStarted);
}

CSpdCommunicationChannelContext::~CSpdCommunicationChannelContext()
{
    // The channel's reports of the close below find no one to post to.
    mClosing.store(true);
    // Ports and the base's plain pointers let go of the two halves before these are destroyed.
    detachAllPorts();
    setReceiverAndSender(nullptr, nullptr);
    mSender.reset();
    mReceiver.reset();
    if (mChannel != nullptr) {
        // Closing comes before unregistering, so the callback is still reached here; post()
        // deletes those events instead of queueing them on a dying object.
        mChannel->close();
        const bool removed = mChannel->unregisterCallback(this);
        ZEL_ASSERT(removed);
    }
}

// Takes ownership of the event. The flag is atomic since the channel may call from a thread other
// than the one destroying the link.
void CSpdCommunicationChannelContext::post(OMEvent* ev)
{
    if (mClosing.load()) {
        delete ev;
        return;
    }
    const bool posted = gen(ev);
    ZEL_ASSERT(posted);
}

void CSpdCommunicationChannelContext::onConnected() { post(new evSPDCommunicationChannelConnected()); }

void CSpdCommunicationChannelContext::onDisconnected() { post(new evSPDCommunicationChannelDisconnected()); }

void CSpdCommunicationChannelContext::onReceived(std::uint32_t count)
{
    post(new evSPDCommunicationChannelReceived(count));
}

void CSpdCommunicationChannelContext::onSent(std::uint32_t count) { post(new evSPDCommunicationChannelSent(count)); }

void CSpdCommunicationChannelContext::onTransmissionError() { post(new evSPDCommunicationChannelTransmissionError()); }

} // namespace SPDS

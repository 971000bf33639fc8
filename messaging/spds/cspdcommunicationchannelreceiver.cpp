#include "messaging/spds/cspdcommunicationchannelreceiver.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/icommunicationchannel.h"
#include "messaging/spds/spdsevents.h"
#include "messaging/spds/spdstrace.h"
#include "oxf/OMChart.h"
#include "oxf/OXF.h"

#include <algorithm>
#include <string>

namespace SPDS {

// ROOT { started (initial) { disconnected (initial),
//                            connected { receiveHeader (initial), receiveData, readingPaused (a tick) } } }
struct CSpdCommunicationChannelReceiver::Chart : OMChart<CSpdCommunicationChannelReceiver, Chart> {
    using OMChart::OMChart;

    class CSpdCommunicationChannelReceiver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CSpdCommunicationChannelReceiver_started : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // News no sub-state takes: the link's order of events was broken.
            if (ev.getId() == onCommunicationChannelConnected_Event::kId
                || ev.getId() == onCommunicationChannelDisconnected_Event::kId
                || ev.getId() == onCommunicationChannelTransfer_Event::kId)
                return cannotHappen(ev);
            return OMTakeResult::NotConsumed;
        }
    };

    class CSpdCommunicationChannelReceiver_disconnected : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == onCommunicationChannelConnected_Event::kId)
                return go(chart().connected);
            return OMTakeResult::NotConsumed;
        }
    };

    class CSpdCommunicationChannelReceiver_connected : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == onCommunicationChannelDisconnected_Event::kId)
                return go(chart().disconnected, [this] { o().reportLinkDown(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CSpdCommunicationChannelReceiver_receiveHeader : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().requestHeader(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != onCommunicationChannelTransfer_Event::kId)
                return OMTakeResult::NotConsumed;
            const std::uint32_t n = static_cast<onCommunicationChannelTransfer_Event&>(ev).getCount();
            return go(chart().receiveData, [this, n] {
                if (!o().takeHeader(n))
                    o().gen(new evSPDCommunicationChannelTransmissionError());
            });
        }
    };

    class CSpdCommunicationChannelReceiver_receiveData : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSPDCommunicationChannelTransmissionError::kId)
                return go(chart().receiveHeader);
            if (ev.getId() == onCommunicationChannelTransfer_Event::kId) {
                if (o().deliverPayload())
                    return go(chart().readingPaused);
                return go(chart().receiveHeader);
            }
            return OMTakeResult::NotConsumed;
        }
    };

    // A port's queue is full: nothing more is asked of the channel, so that
    // the peer's sends wait in the channel (over TCP, in its window) until
    // the port's user has taken its queue down. Looked at every tick: the
    // user takes its datagrams on a thread of its own.
    class CSpdCommunicationChannelReceiver_readingPaused : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return std::max(1u, OXF::tickMs()); }
        OMTakeResult onTimeout() override
        {
            if (o().mayReadOnFor(o().mHeader.portId))
                return go(chart().receiveHeader);
            return go(*this);
        }
    };

    CSpdCommunicationChannelReceiver_ROOT root { *this };
    CSpdCommunicationChannelReceiver_started started { *this, root, OMInitial };
    CSpdCommunicationChannelReceiver_disconnected disconnected { *this, started, OMInitial };
    CSpdCommunicationChannelReceiver_connected connected { *this, started };
    CSpdCommunicationChannelReceiver_receiveHeader receiveHeader { *this, connected, OMInitial };
    CSpdCommunicationChannelReceiver_receiveData receiveData { *this, connected };
    CSpdCommunicationChannelReceiver_readingPaused readingPaused { *this, connected };
};

CSpdCommunicationChannelReceiver::CSpdCommunicationChannelReceiver(
    IOPI::ICommunicationChannel& channel, OMThread* thread, std::recursive_mutex& linkMutex)
    : OMReactive(thread)
    , CSpdReceiver(linkMutex)
    , mChannel(channel)
{
    mChart.make(*this);
}

CSpdCommunicationChannelReceiver::~CSpdCommunicationChannelReceiver() = default;

bool CSpdCommunicationChannelReceiver::isInReceiveHeader() const { return mChart->receiveHeader.isActive(); }

void CSpdCommunicationChannelReceiver::requestHeader()
{
    std::fill(std::begin(mHeaderBuffer), std::end(mHeaderBuffer), 0);
    mChannel.receive(mHeaderBuffer, kFrameHeaderSize);
}

bool CSpdCommunicationChannelReceiver::takeHeader(std::uint32_t received)
{
    // The payload buffer keeps its room from frame to frame: at most the
    // largest payload, as longer frames drop the link below.
    mPayload.clear();
    if (received != kFrameHeaderSize)
        return false;
    mHeader = SFrameHeader::decode(mHeaderBuffer);
    if (mHeader.length == 0) {
        // An empty last fragment still ends its datagram: taken as a frame
        // with no bytes (a receive of 0 is reported at once).
        if (mHeader.lastFragment == 0)
            return false;
        mChannel.receive(mPayload.data(), 0);
        return true;
    }
    if (mHeader.length > maxFramePayload(mHeader.portId)) {
        // Nothing longer is ever sent; the stream cannot be trusted further.
        traceError("Frame of " + std::to_string(mHeader.length) + " bytes for port " + std::to_string(mHeader.portId)
            + " exceeds the largest payload; link dropped");
        mChannel.close();
        return true;
    }
    mPayload.resize(mHeader.length);
    mChannel.receive(mPayload.data(), mHeader.length);
    return true;
}

bool CSpdCommunicationChannelReceiver::deliverPayload()
{
    const bool last = mHeader.lastFragment != 0;
    const EFrameTaken taken
        = deliverFrame(mHeader.portId, mPayload.data(), static_cast<std::uint32_t>(mPayload.size()), last);
    mPayload.clear();
    if (taken == EFrameTaken::eTooLarge) {
        traceError("Datagram for port " + std::to_string(mHeader.portId) + " too large; link dropped");
        mChannel.close();
    }
    return taken == EFrameTaken::eQueueFull;
}

} // namespace SPDS

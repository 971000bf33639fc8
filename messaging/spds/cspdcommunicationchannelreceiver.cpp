#include "messaging/spds/cspdcommunicationchannelreceiver.h"

#include "io/iopi/icommunicationchannel.h"
#include "messaging/spds/spdsevents.h"
#include "messaging/spds/spdstrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <string>

namespace SPDS {

using Receiver = CSpdCommunicationChannelReceiver;

CSpdCommunicationChannelReceiver_ROOT::CSpdCommunicationChannelReceiver_ROOT(Receiver& o)
    : OMComponentState(o)
{
}

CSpdCommunicationChannelReceiver_started::CSpdCommunicationChannelReceiver_started(Receiver& o, OMState* parent)
    : OMOrState(o, parent)
{
}

OMTakeResult CSpdCommunicationChannelReceiver_started::handleEvent(OMEvent& ev)
{
    // News no sub-state takes: the link's order of events was broken.
    if (ev.getId() == onCommunicationChannelConnected_Event::kId
        || ev.getId() == onCommunicationChannelDisconnected_Event::kId
        || ev.getId() == onCommunicationChannelTransfer_Event::kId) {
        ZEL_ASSERT(false);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CSpdCommunicationChannelReceiver_disconnected::CSpdCommunicationChannelReceiver_disconnected(Receiver& o,
                                                                                             OMState* parent)
    : OMLeafState(o, parent)
    , o_(o)
{
}

OMTakeResult CSpdCommunicationChannelReceiver_disconnected::handleEvent(OMEvent& ev)
{
    if (ev.getId() == onCommunicationChannelConnected_Event::kId) {
        o_.changeState(*this, *o_.connected_);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CSpdCommunicationChannelReceiver_connected::CSpdCommunicationChannelReceiver_connected(Receiver& o, OMState* parent)
    : OMOrState(o, parent)
    , o_(o)
{
}

OMTakeResult CSpdCommunicationChannelReceiver_connected::handleEvent(OMEvent& ev)
{
    if (ev.getId() == onCommunicationChannelDisconnected_Event::kId) {
        o_.changeState(*this, *o_.disconnected_, [this] { o_.reportLinkDown(); });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CSpdCommunicationChannelReceiver_receiveHeader::CSpdCommunicationChannelReceiver_receiveHeader(Receiver& o,
                                                                                               OMState* parent)
    : OMLeafState(o, parent)
    , o_(o)
{
}

void CSpdCommunicationChannelReceiver_receiveHeader::entryAction()
{
    o_.requestHeader();
}

OMTakeResult CSpdCommunicationChannelReceiver_receiveHeader::handleEvent(OMEvent& ev)
{
    if (ev.getId() == onCommunicationChannelTransfer_Event::kId) {
        const std::uint32_t n = static_cast<onCommunicationChannelTransfer_Event&>(ev).getCount();
        o_.changeState(*this, *o_.receiveData_, [this, n] {
            if (!o_.takeHeader(n))
                o_.gen(new evSPDCommunicationChannelTransmissionError());
        });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CSpdCommunicationChannelReceiver_receiveData::CSpdCommunicationChannelReceiver_receiveData(Receiver& o,
                                                                                           OMState* parent)
    : OMLeafState(o, parent)
    , o_(o)
{
}

OMTakeResult CSpdCommunicationChannelReceiver_receiveData::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSPDCommunicationChannelTransmissionError::kId) {
        o_.changeState(*this, *o_.receiveHeader_);
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == onCommunicationChannelTransfer_Event::kId) {
        o_.changeState(*this, *o_.receiveHeader_, [this] { o_.deliverPayload(); });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CSpdCommunicationChannelReceiver::CSpdCommunicationChannelReceiver(IOPI::ICommunicationChannel& channel,
                                                                   OMThread* thread,
                                                                   std::recursive_mutex& linkMutex)
    : OMReactive(thread)
    , CSpdReceiver(linkMutex)
    , channel_(channel)
{
    root_ = std::make_unique<CSpdCommunicationChannelReceiver_ROOT>(*this);
    started_ = std::make_unique<CSpdCommunicationChannelReceiver_started>(*this, root_.get());
    disconnected_ = std::make_unique<CSpdCommunicationChannelReceiver_disconnected>(*this, started_.get());
    connected_ = std::make_unique<CSpdCommunicationChannelReceiver_connected>(*this, started_.get());
    receiveHeader_ = std::make_unique<CSpdCommunicationChannelReceiver_receiveHeader>(*this, connected_.get());
    receiveData_ = std::make_unique<CSpdCommunicationChannelReceiver_receiveData>(*this, connected_.get());
    root_->setDefaultChild(started_.get());
    started_->setDefaultChild(disconnected_.get());
    connected_->setDefaultChild(receiveHeader_.get());
    setRootState(root_.get());
}

CSpdCommunicationChannelReceiver::~CSpdCommunicationChannelReceiver() = default;

bool CSpdCommunicationChannelReceiver::isInReceiveHeader() const
{
    return receiveHeader_->isActive();
}

void CSpdCommunicationChannelReceiver::requestHeader()
{
    std::fill(std::begin(headerBuffer_), std::end(headerBuffer_), 0);
    channel_.receive(headerBuffer_, kFrameHeaderSize);
}

bool CSpdCommunicationChannelReceiver::takeHeader(std::uint32_t received)
{
    // The payload buffer keeps its room from frame to frame: at most the
    // largest payload, as longer frames drop the link below.
    payload_.clear();
    if (received != kFrameHeaderSize)
        return false;
    header_ = SFrameHeader::decode(headerBuffer_);
    if (header_.length == 0)
        return false;
    if (header_.length > maxFramePayload(header_.portId)) {
        // Nothing longer is ever sent; the stream cannot be trusted further.
        traceError("Frame of " + std::to_string(header_.length) + " bytes for port "
                   + std::to_string(header_.portId) + " exceeds the largest payload; link dropped");
        channel_.close();
        return true;
    }
    payload_.resize(header_.length);
    channel_.receive(payload_.data(), header_.length);
    return true;
}

void CSpdCommunicationChannelReceiver::deliverPayload()
{
    const bool last = header_.lastFragment != 0;
    if (!deliverFrame(header_.portId, payload_.data(), static_cast<std::uint32_t>(payload_.size()), last)) {
        traceError("Datagram for port " + std::to_string(header_.portId) + " too large; link dropped");
        channel_.close();
    }
    payload_.clear();
}

} // namespace SPDS

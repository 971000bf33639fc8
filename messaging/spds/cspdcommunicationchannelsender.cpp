#include "messaging/spds/cspdcommunicationchannelsender.h"

#include "io/iopi/icommunicationchannel.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spds/cspddatagramm.h"
#include "messaging/spds/spdsevents.h"
#include "trace/tcsi/tcsiassert.h"

namespace SPDS {

using Sender = CSpdCommunicationChannelSender;

namespace {
bool isLinkNews(const OMEvent& ev)
{
    return ev.getId() == onCommunicationChannelConnected_Event::kId
        || ev.getId() == onCommunicationChannelDisconnected_Event::kId
        || ev.getId() == onCommunicationChannelTransfer_Event::kId;
}
} // namespace

CSpdCommunicationChannelSender_ROOT::CSpdCommunicationChannelSender_ROOT(Sender& o)
    : OMComponentState(o)
{
}

CSpdCommunicationChannelSender_started::CSpdCommunicationChannelSender_started(Sender& o, OMState* parent)
    : OMOrState(o, parent)
{
}

OMTakeResult CSpdCommunicationChannelSender_started::handleEvent(OMEvent& ev)
{
    // News that no sub-state takes is ignored.
    if (isLinkNews(ev) || ev.getId() == evSPDSend::kId)
        return OMTakeResult::Consumed;
    return OMTakeResult::NotConsumed;
}

CSpdCommunicationChannelSender_disconnected::CSpdCommunicationChannelSender_disconnected(Sender& o, OMState* parent)
    : OMLeafState(o, parent)
    , o_(o)
{
}

void CSpdCommunicationChannelSender_disconnected::entryAction()
{
    o_.channel_.open();
}

OMTakeResult CSpdCommunicationChannelSender_disconnected::handleEvent(OMEvent& ev)
{
    if (ev.getId() == onCommunicationChannelConnected_Event::kId) {
        o_.changeState(*this, *o_.connected_);
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evSPDSend::kId) {
        Sender::drop(static_cast<evSPDSend&>(ev).take());
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CSpdCommunicationChannelSender_connected::CSpdCommunicationChannelSender_connected(Sender& o, OMState* parent)
    : OMLeafState(o, parent)
    , o_(o)
{
}

OMTakeResult CSpdCommunicationChannelSender_connected::handleEvent(OMEvent& ev)
{
    if (ev.getId() == onCommunicationChannelDisconnected_Event::kId) {
        o_.changeState(*this, *o_.disconnected_);
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evSPDSend::kId) {
        CSpdDatagramm* d = static_cast<evSPDSend&>(ev).take();
        o_.changeState(*this, *o_.sending_, [this, d] { o_.makeCurrent(d); });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CSpdCommunicationChannelSender_sending::CSpdCommunicationChannelSender_sending(Sender& o, OMState* parent)
    : OMOrState(o, parent)
    , o_(o)
{
}

OMTakeResult CSpdCommunicationChannelSender_sending::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evSPDSend::kId) {
        o_.queue_.push_back(static_cast<evSPDSend&>(ev).take());
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == onCommunicationChannelDisconnected_Event::kId) {
        o_.changeState(*this, *o_.disconnected_, [this] { o_.dropAll(); });
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CSpdCommunicationChannelSender_sendingData::CSpdCommunicationChannelSender_sendingData(Sender& o, OMState* parent)
    : OMLeafState(o, parent)
    , o_(o)
{
}

void CSpdCommunicationChannelSender_sendingData::entryAction()
{
    o_.channel_.send(o_.write_.data(), static_cast<std::uint32_t>(o_.write_.size()));
    o_.timeout_ = o_.scheduleTimeout(Sender::kFrameTimeoutMs);
}

void CSpdCommunicationChannelSender_sendingData::exitAction()
{
    o_.cancelTimeout(o_.timeout_);
}

OMTakeResult CSpdCommunicationChannelSender_sendingData::handleEvent(OMEvent& ev)
{
    if (ev.getId() == onCommunicationChannelTransfer_Event::kId) {
        if (o_.cutNextWrite()) {
            o_.changeState(*this, *this);
        } else if (!o_.queue_.empty()) {
            o_.changeState(*this, *this, [this] {
                o_.finishCurrent();
                CSpdDatagramm* next = o_.queue_.front();
                o_.queue_.pop_front();
                o_.makeCurrent(next);
            });
        } else {
            o_.changeState(*this, *o_.connected_, [this] { o_.finishCurrent(); });
        }
        return OMTakeResult::Consumed;
    }
    if (isTimeoutFor(ev, o_.timeout_)) {
        o_.timeout_ = {};
        o_.changeState(*this, *o_.disconnecting_);
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CSpdCommunicationChannelSender_disconnecting::CSpdCommunicationChannelSender_disconnecting(Sender& o,
                                                                                           OMState* parent)
    : OMLeafState(o, parent)
    , o_(o)
{
}

void CSpdCommunicationChannelSender_disconnecting::entryAction()
{
    // When the channel is closed already (the peer left while the frame was
    // out), its disconnected report is on its way and ends this state.
    o_.channel_.close();
}

CSpdCommunicationChannelSender::CSpdCommunicationChannelSender(IOPI::ICommunicationChannel& channel,
                                                               OMThread* thread, std::uint32_t framesPerWrite)
    : OMReactive(thread)
    , channel_(channel)
    , framesPerWrite_(framesPerWrite > 0 ? framesPerWrite : 1)
{
    root_ = std::make_unique<CSpdCommunicationChannelSender_ROOT>(*this);
    started_ = std::make_unique<CSpdCommunicationChannelSender_started>(*this, root_.get());
    disconnected_ = std::make_unique<CSpdCommunicationChannelSender_disconnected>(*this, started_.get());
    connected_ = std::make_unique<CSpdCommunicationChannelSender_connected>(*this, started_.get());
    sending_ = std::make_unique<CSpdCommunicationChannelSender_sending>(*this, started_.get());
    sendingData_ = std::make_unique<CSpdCommunicationChannelSender_sendingData>(*this, sending_.get());
    disconnecting_ = std::make_unique<CSpdCommunicationChannelSender_disconnecting>(*this, sending_.get());
    root_->setDefaultChild(started_.get());
    started_->setDefaultChild(disconnected_.get());
    sending_->setDefaultChild(sendingData_.get());
    setRootState(root_.get());
}

CSpdCommunicationChannelSender::~CSpdCommunicationChannelSender()
{
    // The users may be gone already: the records go without a report.
    delete current_;
    for (CSpdDatagramm* d : queue_)
        delete d;
}

bool CSpdCommunicationChannelSender::send(std::uint8_t portId, std::string&& payload,
                                          SPDI::IProtokollCB* callback)
{
    CSpdDatagramm* d = CSpdDatagramm::create(portId, std::move(payload), callback);
    if (d == nullptr) {
        if (callback != nullptr)
            callback->onConnectionFailed();
        return false;
    }
    if (!gen(new evSPDSend(d))) {
        // The framework has freed the event and with it the record.
        if (callback != nullptr)
            callback->onConnectionFailed();
        return false;
    }
    return true;
}

bool CSpdCommunicationChannelSender::isConnected() const
{
    return connected_->isActive();
}

bool CSpdCommunicationChannelSender::isSending() const
{
    return sending_->isActive();
}

void CSpdCommunicationChannelSender::makeCurrent(CSpdDatagramm* datagramm)
{
    current_ = datagramm;
    cutNextWrite();
}

bool CSpdCommunicationChannelSender::cutNextWrite()
{
    write_.clear();
    for (std::uint32_t frames = 0; frames < framesPerWrite_; ++frames) {
        if (!current_->buildNextFrame())
            break;
        const std::vector<std::uint8_t>& frame = current_->getFrame();
        write_.insert(write_.end(), frame.begin(), frame.end());
        if (current_->isLastBuilt())
            break;
    }
    return !write_.empty();
}

void CSpdCommunicationChannelSender::finishCurrent()
{
    CSpdDatagramm* d = current_;
    current_ = nullptr;
    if (d->getCallback() != nullptr)
        d->getCallback()->onSent();
    delete d;
}

void CSpdCommunicationChannelSender::drop(CSpdDatagramm* datagramm)
{
    if (datagramm == nullptr)
        return;
    if (datagramm->getCallback() != nullptr)
        datagramm->getCallback()->onConnectionFailed();
    delete datagramm;
}

void CSpdCommunicationChannelSender::dropAll()
{
    CSpdDatagramm* d = current_;
    current_ = nullptr;
    drop(d);
    while (!queue_.empty()) {
        CSpdDatagramm* next = queue_.front();
        queue_.pop_front();
        drop(next);
    }
}

} // namespace SPDS

#include "messaging/ucswin32/ccommunicationchanneltcpip.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "messaging/ucswin32/ucswin32trace.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

#include <algorithm>
#include <cstring>

namespace UCSWin32 {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {
// Accepts that fail in a row before the channel stops listening.
constexpr int kMaxAcceptFailures = 3;
constexpr std::size_t kHelperQueueSize = 100;
// A receive reads whatever has arrived, up to this much: the frames a PC
// sends in one go are then served one request after the other without a
// trip to the helper.
constexpr std::size_t kReadAheadSize = 64 * 1024;
// Spare buffers kept for sends that go to the helper.
constexpr std::size_t kSpareSendBuffers = 2;
} // namespace

// ROOT { running (initial) }
struct CCommunicationChannelTcpIp::CHelper::Chart : OMChart<CHelper, Chart> {
    using OMChart::OMChart;

    class CHelper_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Runs each blocking call it is handed on the helper's thread.
    class CHelper_running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evUCSWin32Accept::kId:
                o().channel_.handleAccept(static_cast<evUCSWin32Accept&>(ev));
                return OMTakeResult::Consumed;
            case evUCSWin32Receive::kId:
                o().channel_.handleReceive(static_cast<evUCSWin32Receive&>(ev));
                return OMTakeResult::Consumed;
            case evUCSWin32Send::kId:
                o().channel_.handleSend(static_cast<evUCSWin32Send&>(ev));
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CHelper_ROOT root{*this};
    CHelper_running running{*this, root, OMInitial};
};

CCommunicationChannelTcpIp::CHelper::CHelper(CCommunicationChannelTcpIp& channel, OMThread* thread)
    : OMReactive(thread)
    , channel_(channel)
{
    mChart.make(*this);
}

CCommunicationChannelTcpIp::CHelper::~CHelper() = default;

CCommunicationChannelTcpIp::CCommunicationChannelTcpIp()
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    ZEL_ASSERT(registry != nullptr);
    if (registry != nullptr)
        registry->registerIOPoint(kName, this);

    receiveThread_ = std::make_unique<OMThread>(nullptr, 0, OXF::defaultStackSize, kHelperQueueSize);
    receiveThread_->start();
    receiveHelper_ = std::make_unique<CHelper>(*this, receiveThread_.get());
    const bool receiveStarted = receiveHelper_->startBehavior();
    ZEL_ASSERT(receiveStarted);

    sendThread_ = std::make_unique<OMThread>(nullptr, 0, OXF::defaultStackSize, kHelperQueueSize);
    sendThread_->start();
    sendHelper_ = std::make_unique<CHelper>(*this, sendThread_.get());
    const bool sendStarted = sendHelper_->startBehavior();
    ZEL_ASSERT(sendStarted);
}

CCommunicationChannelTcpIp::~CCommunicationChannelTcpIp()
{
    // Shut the sockets first: that wakes a helper blocked in a call, so its
    // thread can end; a thread ends before its helper goes.
    disable();
    {
        Lock lock(getChannelMutex());
        if (listener_)
            listener_->shutdown();
        listener_.reset();
    }
    sendThread_.reset();
    sendHelper_.reset();
    receiveThread_.reset();
    receiveHelper_.reset();
    if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance())
        registry->unregisterIOPoint(kName);
}

CCommunicationChannelTcpIp::EState CCommunicationChannelTcpIp::getState() const
{
    Lock lock(getChannelMutex());
    return state_;
}

std::uint16_t CCommunicationChannelTcpIp::getBoundPort() const
{
    Lock lock(getChannelMutex());
    return boundPort_;
}

std::string CCommunicationChannelTcpIp::getBoundAddress() const
{
    Lock lock(getChannelMutex());
    return boundAddress_;
}

bool CCommunicationChannelTcpIp::sendsWithoutDelay() const
{
    Lock lock(getChannelMutex());
    return client_ && client_->sendsWithoutDelay();
}

bool CCommunicationChannelTcpIp::doOpen()
{
    if (state_ != eClosed)
        return false;
    // The listening socket of the last client session is kept, so that a
    // client waiting in its backlog is served next.
    if (!listener_) {
        std::optional<platform::os::net::TcpListener> listener = platform::os::net::TcpListener::openService();
        if (!listener) {
            traceText(TCSI::eTraceError, "Listening on the service port failed");
            return false;
        }
        listener_ = std::move(listener);
        boundPort_ = listener_->boundPort();
        boundAddress_ = listener_->boundAddress();
    }
    state_ = eListening;
    acceptFailures_ = 0;
    const bool posted = receiveHelper_->gen(new evUCSWin32Accept(*listener_));
    ZEL_ASSERT(posted);
    return true;
}

void CCommunicationChannelTcpIp::doClose()
{
    forgetReadAhead();
    switch (state_) {
    case eClosed:
        return;
    case eListening:
        if (listener_)
            listener_->shutdown();
        listener_.reset();
        state_ = eClosed;
        return;
    default:
        if (client_)
            client_->shutdown();
        client_.reset();
        state_ = eClosed;
        notifyDisconnected();
        return;
    }
}

void CCommunicationChannelTcpIp::doReceive(std::uint8_t* buffer, std::uint32_t length)
{
    if (state_ == eConnected) {
        state_ = eReceiving;
    } else if (state_ == eSending) {
        state_ = eReceivingAndSending;
    } else {
        ZEL_ASSERT(false);
        return;
    }
    request_ = buffer;
    requestCount_ = length;
    if (serveRequest())
        return;
    if (inputEnded_) {
        // The client is gone and what it sent is used up.
        disable();
        return;
    }
    if (reading_)
        return;
    // What has arrived meanwhile, without waiting; the helper does not read
    // now.
    makeRoom(length);
    readTo_ += client_->receiveWithoutWaiting(readAhead_.data() + readTo_, readAhead_.size() - readTo_);
    if (serveRequest())
        return;
    reading_ = true;
    const bool posted = receiveHelper_->gen(new evUCSWin32Receive(*client_));
    ZEL_ASSERT(posted);
}

void CCommunicationChannelTcpIp::doSend(const std::uint8_t* data, std::uint32_t length)
{
    if (state_ == eConnected) {
        state_ = eSending;
    } else if (state_ == eReceiving) {
        state_ = eReceivingAndSending;
    } else {
        ZEL_ASSERT(false);
        return;
    }
    const std::size_t sent = client_->sendWithoutWaiting(data, length);
    if (sent == length) {
        sendDone(length);
        return;
    }
    // The rest waits for the socket (or finds the connection failed) on
    // the helper's thread.
    std::vector<std::uint8_t> rest;
    if (!spareSendBuffers_.empty()) {
        rest = std::move(spareSendBuffers_.back());
        spareSendBuffers_.pop_back();
    }
    rest.assign(data + sent, data + length);
    const bool posted = sendHelper_->gen(new evUCSWin32Send(*client_, std::move(rest), length));
    ZEL_ASSERT(posted);
}

bool CCommunicationChannelTcpIp::isCurrent(const platform::os::net::TcpConnection& connection) const
{
    return client_ && client_->socket() == connection.socket();
}

bool CCommunicationChannelTcpIp::serveRequest()
{
    if (requestCount_ == 0 || !takeReadAhead(request_, requestCount_))
        return false;
    const std::uint32_t count = requestCount_;
    request_ = nullptr;
    requestCount_ = 0;
    receiveDone(count);
    return true;
}

bool CCommunicationChannelTcpIp::takeReadAhead(std::uint8_t* buffer, std::uint32_t count)
{
    if (readTo_ - readFrom_ < count)
        return false;
    std::memcpy(buffer, readAhead_.data() + readFrom_, count);
    // The bytes stay where they are while the helper reads behind them.
    readFrom_ += count;
    return true;
}

void CCommunicationChannelTcpIp::makeRoom(std::uint32_t count)
{
    if (readAhead_.size() < kReadAheadSize)
        readAhead_.resize(kReadAheadSize);
    if (readFrom_ == readTo_)
        readFrom_ = readTo_ = 0;
    const std::size_t held = readTo_ - readFrom_;
    if (readFrom_ > 0 && readAhead_.size() - readTo_ < std::max<std::size_t>(count, kReadAheadSize / 2)) {
        std::memmove(readAhead_.data(), readAhead_.data() + readFrom_, held);
        readFrom_ = 0;
        readTo_ = held;
    }
    if (readAhead_.size() - readFrom_ < count)
        readAhead_.resize(readFrom_ + count);
}

void CCommunicationChannelTcpIp::forgetReadAhead()
{
    readFrom_ = readTo_ = 0;
    request_ = nullptr;
    requestCount_ = 0;
    reading_ = false;
    inputEnded_ = false;
}

void CCommunicationChannelTcpIp::receiveDone(std::uint32_t count)
{
    state_ = state_ == eReceiving ? eConnected : eSending;
    notifyReceived(count);
}

void CCommunicationChannelTcpIp::sendDone(std::uint32_t count)
{
    state_ = state_ == eSending ? eConnected : eReceiving;
    notifySent(count);
}

void CCommunicationChannelTcpIp::handleAccept(evUCSWin32Accept& ev)
{
    std::optional<platform::os::net::TcpConnection> connection = ev.getListener().accept();
    Lock lock(getChannelMutex());
    const bool sameListener = listener_ && listener_->socket() == ev.getListener().socket();
    if (connection) {
        if (state_ == eListening && sameListener) {
            acceptFailures_ = 0;
            client_ = std::move(connection);
            forgetReadAhead();
            state_ = eConnected;
            notifyConnected();
        } else {
            // The channel was closed meanwhile: this client is not served.
            connection->shutdown();
        }
        return;
    }
    if (state_ != eListening || !sameListener)
        return;
    if (++acceptFailures_ < kMaxAcceptFailures) {
        const bool posted = receiveHelper_->gen(new evUCSWin32Accept(*listener_));
        ZEL_ASSERT(posted);
        return;
    }
    traceText(TCSI::eTraceError, "Accepting a client failed repeatedly; the channel waits for a reopen");
}

void CCommunicationChannelTcpIp::handleReceive(evUCSWin32Receive& ev)
{
    // Reads on while the connection is the current one and there is room.
    // The bytes reach the requester's memory under the mutex, while the
    // request is the current one: bytes of a connection that is gone never
    // get there.
    std::unique_lock<std::recursive_mutex> lock(getChannelMutex());
    for (;;) {
        if (!isCurrent(ev.getConnection()))
            return;
        serveRequest();
        if (!isCurrent(ev.getConnection()))
            return;
        makeRoom(requestCount_);
        if (readAhead_.size() == readTo_) {
            // Full: the next request that finds too little starts reading
            // again.
            reading_ = false;
            return;
        }
        std::uint8_t* room = readAhead_.data() + readTo_;
        const std::size_t roomSize = readAhead_.size() - readTo_;
        lock.unlock();
        const std::size_t received = ev.getConnection().receiveSome(room, roomSize);
        lock.lock();
        if (!isCurrent(ev.getConnection()))
            return;
        if (received == 0) {
            // The client went away or the connection failed: what came
            // before still serves the requests, the first it cannot serve
            // ends the connection.
            reading_ = false;
            inputEnded_ = true;
            if (requestCount_ > 0)
                disable();
            return;
        }
        readTo_ += received;
    }
}

void CCommunicationChannelTcpIp::handleSend(evUCSWin32Send& ev)
{
    std::vector<std::uint8_t>& rest = ev.getRest();
    // Loops over partial sends until every byte is out or the connection fails.
    const std::size_t sent = ev.getConnection().send(rest.data(), rest.size());
    const bool whole = sent == rest.size();
    Lock lock(getChannelMutex());
    if (spareSendBuffers_.size() < kSpareSendBuffers) {
        rest.clear();
        spareSendBuffers_.push_back(std::move(rest));
    }
    if (!isCurrent(ev.getConnection()))
        return;
    if (state_ != eSending && state_ != eReceivingAndSending)
        return;
    if (whole) {
        sendDone(ev.getCount());
        return;
    }
    disable();
}

} // namespace UCSWin32

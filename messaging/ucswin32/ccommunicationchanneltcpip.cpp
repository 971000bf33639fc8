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
                o().mChannel.handleAccept(static_cast<evUCSWin32Accept&>(ev));
                return OMTakeResult::Consumed;
            case evUCSWin32Receive::kId:
                o().mChannel.handleReceive(static_cast<evUCSWin32Receive&>(ev));
                return OMTakeResult::Consumed;
            case evUCSWin32Send::kId:
                o().mChannel.handleSend(static_cast<evUCSWin32Send&>(ev));
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CHelper_ROOT root { *this };
    CHelper_running running { *this, root, OMInitial };
};

CCommunicationChannelTcpIp::CHelper::CHelper(CCommunicationChannelTcpIp& channel, OMThread* thread)
    : OMReactive(thread)
    , mChannel(channel)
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

    mReceiveThread = std::make_unique<OMThread>(nullptr, 0, OXF::defaultStackSize, kHelperQueueSize);
    mReceiveThread->start();
    mReceiveHelper = std::make_unique<CHelper>(*this, mReceiveThread.get());
    const bool receiveStarted = mReceiveHelper->startBehavior();
    ZEL_ASSERT(receiveStarted);

    mSendThread = std::make_unique<OMThread>(nullptr, 0, OXF::defaultStackSize, kHelperQueueSize);
    mSendThread->start();
    mSendHelper = std::make_unique<CHelper>(*this, mSendThread.get());
    const bool sendStarted = mSendHelper->startBehavior();
    ZEL_ASSERT(sendStarted);
}

CCommunicationChannelTcpIp::~CCommunicationChannelTcpIp()
{
    // Shut the sockets first: that wakes a helper blocked in a call, so its
    // thread can end; a thread ends before its helper goes.
    disable();
    {
        Lock lock(getChannelMutex());
        if (mListener)
            mListener->shutdown();
        mListener.reset();
    }
    mSendThread.reset();
    mSendHelper.reset();
    mReceiveThread.reset();
    mReceiveHelper.reset();
    if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance())
        registry->unregisterIOPoint(kName);
}

CCommunicationChannelTcpIp::EState CCommunicationChannelTcpIp::getState() const
{
    Lock lock(getChannelMutex());
    return mState;
}

std::uint16_t CCommunicationChannelTcpIp::getBoundPort() const
{
    Lock lock(getChannelMutex());
    return mBoundPort;
}

std::string CCommunicationChannelTcpIp::getBoundAddress() const
{
    Lock lock(getChannelMutex());
    return mBoundAddress;
}

bool CCommunicationChannelTcpIp::sendsWithoutDelay() const
{
    Lock lock(getChannelMutex());
    return mClient && mClient->sendsWithoutDelay();
}

bool CCommunicationChannelTcpIp::doOpen()
{
    if (mState != eClosed)
        return false;
    // The listening socket of the last client session is kept, so that a
    // client waiting in its backlog is served next.
    if (!mListener) {
        std::optional<platform::os::net::TcpListener> listener = platform::os::net::TcpListener::openService();
        if (!listener) {
            traceText(TCSI::eTraceError, "Listening on the service port failed");
            return false;
        }
        mListener = std::move(listener);
        mBoundPort = mListener->boundPort();
        mBoundAddress = mListener->boundAddress();
    }
    mState = eListening;
    mAcceptFailures = 0;
    const bool posted = mReceiveHelper->gen(new evUCSWin32Accept(*mListener));
    ZEL_ASSERT(posted);
    return true;
}

void CCommunicationChannelTcpIp::doClose()
{
    forgetReadAhead();
    switch (mState) {
    case eClosed:
        return;
    case eListening:
        if (mListener)
            mListener->shutdown();
        mListener.reset();
        mState = eClosed;
        return;
    default:
        if (mClient)
            mClient->shutdown();
        mClient.reset();
        mState = eClosed;
        notifyDisconnected();
        return;
    }
}

void CCommunicationChannelTcpIp::doReceive(std::uint8_t* buffer, std::uint32_t length)
{
    if (mState == eConnected) {
        mState = eReceiving;
    } else if (mState == eSending) {
        mState = eReceivingAndSending;
    } else {
        ZEL_ASSERT(false);
        return;
    }
    mRequest = buffer;
    mRequestCount = length;
    if (serveRequest())
        return;
    if (mInputEnded) {
        // The client is gone and what it sent is used up.
        disable();
        return;
    }
    if (mReading)
        return;
    // What has arrived meanwhile, without waiting; the helper does not read
    // now.
    makeRoom(length);
    mReadTo += mClient->receiveWithoutWaiting(mReadAhead.data() + mReadTo, mReadAhead.size() - mReadTo);
    if (serveRequest())
        return;
    mReading = true;
    const bool posted = mReceiveHelper->gen(new evUCSWin32Receive(*mClient));
    ZEL_ASSERT(posted);
}

void CCommunicationChannelTcpIp::doSend(const std::uint8_t* data, std::uint32_t length)
{
    if (mState == eConnected) {
        mState = eSending;
    } else if (mState == eReceiving) {
        mState = eReceivingAndSending;
    } else {
        ZEL_ASSERT(false);
        return;
    }
    const std::size_t sent = mClient->sendWithoutWaiting(data, length);
    if (sent == length) {
        sendDone(length);
        return;
    }
    // The rest waits for the socket (or finds the connection failed) on
    // the helper's thread.
    std::vector<std::uint8_t> rest;
    if (!mSpareSendBuffers.empty()) {
        rest = std::move(mSpareSendBuffers.back());
        mSpareSendBuffers.pop_back();
    }
    rest.assign(data + sent, data + length);
    const bool posted = mSendHelper->gen(new evUCSWin32Send(*mClient, std::move(rest), length));
    ZEL_ASSERT(posted);
}

bool CCommunicationChannelTcpIp::isCurrent(const platform::os::net::TcpConnection& connection) const
{
    return mClient && mClient->socket() == connection.socket();
}

bool CCommunicationChannelTcpIp::serveRequest()
{
    if (mRequestCount == 0 || !takeReadAhead(mRequest, mRequestCount))
        return false;
    const std::uint32_t count = mRequestCount;
    mRequest = nullptr;
    mRequestCount = 0;
    receiveDone(count);
    return true;
}

bool CCommunicationChannelTcpIp::takeReadAhead(std::uint8_t* buffer, std::uint32_t count)
{
    if (mReadTo - mReadFrom < count)
        return false;
    std::memcpy(buffer, mReadAhead.data() + mReadFrom, count);
    // The bytes stay where they are while the helper reads behind them.
    mReadFrom += count;
    return true;
}

void CCommunicationChannelTcpIp::makeRoom(std::uint32_t count)
{
    if (mReadAhead.size() < kReadAheadSize)
        mReadAhead.resize(kReadAheadSize);
    if (mReadFrom == mReadTo)
        mReadFrom = mReadTo = 0;
    const std::size_t held = mReadTo - mReadFrom;
    if (mReadFrom > 0 && mReadAhead.size() - mReadTo < std::max<std::size_t>(count, kReadAheadSize / 2)) {
        std::memmove(mReadAhead.data(), mReadAhead.data() + mReadFrom, held);
        mReadFrom = 0;
        mReadTo = held;
    }
    if (mReadAhead.size() - mReadFrom < count)
        mReadAhead.resize(mReadFrom + count);
}

void CCommunicationChannelTcpIp::forgetReadAhead()
{
    mReadFrom = mReadTo = 0;
    mRequest = nullptr;
    mRequestCount = 0;
    mReading = false;
    mInputEnded = false;
}

void CCommunicationChannelTcpIp::receiveDone(std::uint32_t count)
{
    mState = mState == eReceiving ? eConnected : eSending;
    notifyReceived(count);
}

void CCommunicationChannelTcpIp::sendDone(std::uint32_t count)
{
    mState = mState == eSending ? eConnected : eReceiving;
    notifySent(count);
}

void CCommunicationChannelTcpIp::handleAccept(evUCSWin32Accept& ev)
{
    std::optional<platform::os::net::TcpConnection> connection = ev.getListener().accept();
    Lock lock(getChannelMutex());
    const bool sameListener = mListener && mListener->socket() == ev.getListener().socket();
    if (connection) {
        if (mState == eListening && sameListener) {
            mAcceptFailures = 0;
            mClient = std::move(connection);
            forgetReadAhead();
            mState = eConnected;
            notifyConnected();
        } else {
            // The channel was closed meanwhile: this client is not served.
            connection->shutdown();
        }
        return;
    }
    if (mState != eListening || !sameListener)
        return;
    if (++mAcceptFailures < kMaxAcceptFailures) {
        const bool posted = mReceiveHelper->gen(new evUCSWin32Accept(*mListener));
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
        makeRoom(mRequestCount);
        if (mReadAhead.size() == mReadTo) {
            // Full: the next request that finds too little starts reading
            // again.
            mReading = false;
            return;
        }
        std::uint8_t* room = mReadAhead.data() + mReadTo;
        const std::size_t roomSize = mReadAhead.size() - mReadTo;
        lock.unlock();
        const std::size_t received = ev.getConnection().receiveSome(room, roomSize);
        lock.lock();
        if (!isCurrent(ev.getConnection()))
            return;
        if (received == 0) {
            // The client went away or the connection failed: what came
            // before still serves the requests, the first it cannot serve
            // ends the connection.
            mReading = false;
            mInputEnded = true;
            if (mRequestCount > 0)
                disable();
            return;
        }
        mReadTo += received;
    }
}

void CCommunicationChannelTcpIp::handleSend(evUCSWin32Send& ev)
{
    std::vector<std::uint8_t>& rest = ev.getRest();
    // Loops over partial sends until every byte is out or the connection fails.
    const std::size_t sent = ev.getConnection().send(rest.data(), rest.size());
    const bool whole = sent == rest.size();
    Lock lock(getChannelMutex());
    if (mSpareSendBuffers.size() < kSpareSendBuffers) {
        rest.clear();
        mSpareSendBuffers.push_back(std::move(rest));
    }
    if (!isCurrent(ev.getConnection()))
        return;
    if (mState != eSending && mState != eReceivingAndSending)
        return;
    if (whole) {
        sendDone(ev.getCount());
        return;
    }
    disable();
}

} // namespace UCSWin32

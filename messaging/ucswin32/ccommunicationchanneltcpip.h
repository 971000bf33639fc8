#pragma once

#include "frame/mmu/ctypedevent.h"
#include "io/iopi/ccommunicationchannelabstract.h"
#include "oxf/OMEvent.h"
#include "oxf/OMReactive.h"
#include "platform/os/Net.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OMThread;

namespace UCSWin32 {

// Accept on the listening socket.
class evUCSWin32Accept : public MMU::CTypedEvent<evUCSWin32Accept, 1201, 8> {
public:
    ZEL_EVENT(evUCSWin32Accept)
    explicit evUCSWin32Accept(platform::os::net::TcpListener listener)
        : mListener(std::move(listener))
    {
    }
    platform::os::net::TcpListener& getListener() { return mListener; }

private:
    platform::os::net::TcpListener mListener;
};

// Read ahead on the client connection while it lives: what arrives serves
// the receive requests, in order.
class evUCSWin32Receive : public MMU::CTypedEvent<evUCSWin32Receive, 1202, 8> {
public:
    ZEL_EVENT(evUCSWin32Receive)
    explicit evUCSWin32Receive(platform::os::net::TcpConnection connection)
        : mConnection(std::move(connection))
    {
    }
    platform::os::net::TcpConnection& getConnection() { return mConnection; }

private:
    platform::os::net::TcpConnection mConnection;
};

// Send the bytes the socket did not take at once; count is the length of
// the whole send, reported when the last byte is out. The event owns the
// bytes, so a send that outlives its connection touches no one's memory.
class evUCSWin32Send : public MMU::CTypedEvent<evUCSWin32Send, 1203, 8> {
public:
    ZEL_EVENT(evUCSWin32Send)
    evUCSWin32Send(platform::os::net::TcpConnection connection, std::vector<std::uint8_t>&& rest, std::uint32_t count)
        : mConnection(std::move(connection))
        , mRest(std::move(rest))
        , mCount(count)
    {
    }
    platform::os::net::TcpConnection& getConnection() { return mConnection; }
    std::vector<std::uint8_t>& getRest() { return mRest; }
    std::uint32_t getCount() const { return mCount; }

private:
    platform::os::net::TcpConnection mConnection;
    std::vector<std::uint8_t> mRest;
    std::uint32_t mCount;
};

// The TCP server that stands in for the machine's USB line to the PC: one
// client at a time on the service port (loopback unless a setting names
// another address), registered as the IO point "comHostViaTcpIp". Two
// helpers on threads of their own do the blocking socket calls, so the link
// is full duplex. The receiving helper reads ahead as long as a client is
// attached, so a receive is mostly served at once from what has arrived; a
// send goes out on the caller's thread when the socket takes it whole, and
// only the rest waits on the sending helper.
class CCommunicationChannelTcpIp : public IOPI::CCommunicationChannelAbstract {
public:
    static constexpr const char* kName = "comHostViaTcpIp";

    enum EState : std::int32_t {
        eClosed = 0,
        eListening = 1,
        eConnected = 2,
        eReceiving = 3,
        eSending = 4,
        eReceivingAndSending = 5,
    };

    // A reactive with one state that runs the blocking calls of one side.
    class CHelper : public OMReactive {
    public:
        CHelper(CCommunicationChannelTcpIp& channel, OMThread* thread);
        ~CHelper() override;

    private:
        struct Chart;

        CCommunicationChannelTcpIp& mChannel;
        OMChartPtr<Chart> mChart;
    };

    CCommunicationChannelTcpIp();
    ~CCommunicationChannelTcpIp() override;

    EState getState() const;
    // The port and address the listening socket is bound to (0 and empty
    // before the first open).
    std::uint16_t getBoundPort() const;
    std::string getBoundAddress() const;
    // Whether the client's connection sends without delay (false without a
    // client).
    bool sendsWithoutDelay() const;

protected:
    void doClose() override;
    bool doOpen() override;
    void doReceive(std::uint8_t* buffer, std::uint32_t length) override;
    void doSend(const std::uint8_t* data, std::uint32_t length) override;

private:
    void handleAccept(evUCSWin32Accept& ev);
    void handleReceive(evUCSWin32Receive& ev);
    void handleSend(evUCSWin32Send& ev);
    bool isCurrent(const platform::os::net::TcpConnection& connection) const;

    // The bytes read ahead and the receive waiting for them, under the
    // channel mutex. Only the reading helper, or the caller while it does
    // not run, reads into the free room behind the bytes, and only they
    // move the bytes (makeRoom); taking bytes leaves them in place.
    bool takeReadAhead(std::uint8_t* buffer, std::uint32_t count);
    bool serveRequest();
    void makeRoom(std::uint32_t count);
    void forgetReadAhead();
    void receiveDone(std::uint32_t count);
    void sendDone(std::uint32_t count);

    EState mState = eClosed;
    std::vector<std::uint8_t> mReadAhead;
    std::size_t mReadFrom = 0;
    std::size_t mReadTo = 0;
    std::uint8_t* mRequest = nullptr;
    std::uint32_t mRequestCount = 0;
    // The helper reads on the current connection.
    bool mReading = false;
    // The connection has no more bytes (closed by the client or failed):
    // a request the bytes read ahead cannot serve ends it.
    bool mInputEnded = false;
    // Buffers of earlier sends that went to the helper, for the next one.
    std::vector<std::vector<std::uint8_t>> mSpareSendBuffers;
    std::optional<platform::os::net::TcpListener> mListener;
    std::optional<platform::os::net::TcpConnection> mClient;
    std::uint16_t mBoundPort = 0;
    std::string mBoundAddress;
    int mAcceptFailures = 0;
    std::unique_ptr<OMThread> mReceiveThread;
    std::unique_ptr<CHelper> mReceiveHelper;
    std::unique_ptr<OMThread> mSendThread;
    std::unique_ptr<CHelper> mSendHelper;
};

} // namespace UCSWin32

#pragma once

#include "frame/mmu/ctypedevent.h"
#include "io/iopi/ccommunicationchannelabstract.h"
#include "oxf/OMEvent.h"
#include "oxf/OMReactive.h"
#include "oxf/OMState.h"
#include "platform/os/Net.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OMThread;

namespace UCSWin32 {

class CCommunicationChannelTcpIp;

// Accept on the listening socket.
class evUCSWin32Accept : public MMU::CTypedEvent<evUCSWin32Accept, 1201, 8> {
public:
    ZEL_EVENT(evUCSWin32Accept)
    explicit evUCSWin32Accept(platform::os::net::TcpListener listener)
        : listener_(std::move(listener))
    {
    }
    platform::os::net::TcpListener& getListener() { return listener_; }

private:
    platform::os::net::TcpListener listener_;
};

// Receive count bytes for the buffer of the request (those the channel has
// not read ahead already).
class evUCSWin32Receive : public MMU::CTypedEvent<evUCSWin32Receive, 1202, 8> {
public:
    ZEL_EVENT(evUCSWin32Receive)
    evUCSWin32Receive(platform::os::net::TcpConnection connection, std::uint8_t* buffer, std::uint32_t count)
        : connection_(std::move(connection))
        , buffer_(buffer)
        , count_(count)
    {
    }
    platform::os::net::TcpConnection& getConnection() { return connection_; }
    std::uint8_t* getBuffer() const { return buffer_; }
    std::uint32_t getCount() const { return count_; }

private:
    platform::os::net::TcpConnection connection_;
    std::uint8_t* buffer_;
    std::uint32_t count_;
};

// Send the bytes the socket did not take at once; count is the length of
// the whole send, reported when the last byte is out. The event owns the
// bytes, so a send that outlives its connection touches no one's memory.
class evUCSWin32Send : public MMU::CTypedEvent<evUCSWin32Send, 1203, 8> {
public:
    ZEL_EVENT(evUCSWin32Send)
    evUCSWin32Send(platform::os::net::TcpConnection connection, std::vector<std::uint8_t>&& rest, std::uint32_t count)
        : connection_(std::move(connection))
        , rest_(std::move(rest))
        , count_(count)
    {
    }
    platform::os::net::TcpConnection& getConnection() { return connection_; }
    std::vector<std::uint8_t>& getRest() { return rest_; }
    std::uint32_t getCount() const { return count_; }

private:
    platform::os::net::TcpConnection connection_;
    std::vector<std::uint8_t> rest_;
    std::uint32_t count_;
};

class CHelper_running;

// The TCP server that stands in for the machine's USB line to the PC: one
// client at a time on the service port (loopback unless a setting names
// another address), registered as the IO point "comHostViaTcpIp". Two
// helpers on threads of their own do the blocking socket calls, so the link
// is full duplex. What the socket has or takes at once is served on the
// caller's thread: a receive from the bytes read ahead, a send when the
// socket takes it whole; only waiting goes to a helper.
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
        friend class CHelper_running;
        CCommunicationChannelTcpIp& channel_;
        std::unique_ptr<OMComponentState> root_;
        std::unique_ptr<CHelper_running> running_;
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
    friend class CHelper_running;

    void handleAccept(evUCSWin32Accept& ev);
    void handleReceive(evUCSWin32Receive& ev);
    void handleSend(evUCSWin32Send& ev);
    bool isCurrent(const platform::os::net::TcpConnection& connection) const;

    // The bytes read ahead, under the channel mutex. Only a running receive
    // reads into the free room behind them, and only one runs at a time.
    bool takeReadAhead(std::uint8_t* buffer, std::uint32_t count);
    void makeRoom(std::uint32_t count);
    void forgetReadAhead();
    void receiveDone(std::uint32_t count);
    void sendDone(std::uint32_t count);

    EState state_ = eClosed;
    std::vector<std::uint8_t> readAhead_;
    std::size_t readFrom_ = 0;
    std::size_t readTo_ = 0;
    // Buffers of earlier sends that went to the helper, for the next one.
    std::vector<std::vector<std::uint8_t>> spareSendBuffers_;
    std::optional<platform::os::net::TcpListener> listener_;
    std::optional<platform::os::net::TcpConnection> client_;
    std::uint16_t boundPort_ = 0;
    std::string boundAddress_;
    int acceptFailures_ = 0;
    std::unique_ptr<OMThread> receiveThread_;
    std::unique_ptr<CHelper> receiveHelper_;
    std::unique_ptr<OMThread> sendThread_;
    std::unique_ptr<CHelper> sendHelper_;
};

class CHelper_running : public OMLeafState {
public:
    CHelper_running(CCommunicationChannelTcpIp::CHelper& o, OMState* parent);
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CCommunicationChannelTcpIp::CHelper& o_;
};

} // namespace UCSWin32

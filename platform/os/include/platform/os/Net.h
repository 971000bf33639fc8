#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// IPv4 TCP for the service link. Blocking calls count as idle for the test
// mode. Every connection, connected or accepted, sends without delay
// (TCP_NODELAY): the link's frames are small and each waits for an answer. Closing is shutdown first (it wakes a thread blocked in accept or
// recv) and the descriptor itself is closed only when the last holder drops
// its handle, so that a helper never reads a descriptor number reused by the
// next open.
namespace platform::os::net {

inline constexpr std::uint16_t kDefaultServicePort = 58099;

// $ZEL_SERVICE_PORT (0: an ephemeral port), else 58099.
std::uint16_t servicePort();
// A value of ZEL_SERVICE_PORT (none or empty: 58099); nothing for one that
// is not a port, with the line that refuses it in error.
std::optional<std::uint16_t> parseServicePort(const char* value, std::string& error);
// $ZEL_SERVICE_BIND_ADDRESS, else the loopback address: the service has no
// authentication and must not face the network unasked.
std::string serviceBindAddress();

// One socket descriptor, closed when the last reference goes.
class SocketHandle {
public:
    explicit SocketHandle(int fd)
        : mFd(fd)
    {
    }
    ~SocketHandle();
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;

    int fd() const { return mFd; }
    // Ends both directions and wakes blocked callers; later calls fail at once.
    void shutdown();
    bool isShutDown() const { return mShutDown.load(); }

private:
    int mFd;
    std::atomic<bool> mShutDown { false };
};
using SharedSocket = std::shared_ptr<SocketHandle>;

class TcpConnection {
public:
    TcpConnection() = default;
    explicit TcpConnection(SharedSocket socket)
        : mSocket(std::move(socket))
    {
    }

    // A client connection (tools and tests).
    static std::optional<TcpConnection> connect(std::string_view address, std::uint16_t port);

    bool valid() const { return mSocket != nullptr; }

    // Blocks until all n bytes have arrived; answers fewer when the peer closed
    // or the connection failed first.
    std::size_t receive(void* buffer, std::size_t n);
    // One receive call: what arrived, 0 when the peer closed or it failed.
    std::size_t receiveSome(void* buffer, std::size_t n);
    // What has arrived, without waiting: 0 when nothing is there yet, the
    // peer closed or the connection failed (a blocking receive tells which).
    std::size_t receiveWithoutWaiting(void* buffer, std::size_t n);
    // Sends all n bytes; answers fewer when the connection failed. A vanished
    // peer never raises SIGPIPE.
    std::size_t send(const void* data, std::size_t n);
    // Sends what the socket takes at once: 0 when it takes nothing now or the
    // connection failed (a blocking send of the rest tells which).
    std::size_t sendWithoutWaiting(const void* data, std::size_t n);
    // Whether the connection sends without delay.
    bool sendsWithoutDelay() const;
    void shutdown();

    const SharedSocket& socket() const { return mSocket; }

private:
    SharedSocket mSocket;
};

class TcpListener {
public:
    TcpListener() = default;

    // Binds (SO_REUSEADDR, so a restart does not fail on TIME_WAIT) and listens
    // with a backlog of 1. An empty bindAddress is serviceBindAddress(). Port 0
    // takes an ephemeral port (see boundPort). Nothing when that fails, with
    // the system's reason in error when given.
    static std::optional<TcpListener> open(
        std::uint16_t port, std::string_view bindAddress = {}, std::string* error = nullptr);
    // The listener reserveService bound, the first time; after that a new
    // one on the port it bound (so that a port the system chose stays the
    // service's), or on servicePort() when nothing was reserved.
    static std::optional<TcpListener> openService();
    // Binds the service's listener at start, so that a port that cannot be
    // had (a bad ZEL_SERVICE_PORT, a port in use) stops the process before
    // anything runs: false with the line that says why.
    static bool reserveService(std::string& error);
    // The port reserveService bound (the system's choice for port 0); 0
    // when nothing is reserved.
    static std::uint16_t reservedServicePort();
    // Drops a reserved listener that nobody took and forgets its port.
    static void releaseReservedService();

    // Blocks until a client connects; nothing once shut down or on failure.
    std::optional<TcpConnection> accept();
    std::uint16_t boundPort() const { return mPort; }
    std::string boundAddress() const { return mAddress; }
    bool valid() const { return mSocket != nullptr; }
    void shutdown();

    const SharedSocket& socket() const { return mSocket; }

private:
    SharedSocket mSocket;
    std::uint16_t mPort = 0;
    std::string mAddress;
};

} // namespace platform::os::net

/*
 * Opens, accepts and connects IPv4 TCP sockets and moves bytes over them, with the service's port
 * and address taken from the environment. Connections and listeners hold their descriptor through
 * a shared handle, so copies mean the same socket and it closes with the last holder. Shutting
 * down is separate from closing: it sets a flag and wakes blocked calls, which then report zero
 * bytes or no connection. A service listener can be reserved early and handed out later; its port
 * is remembered under a mutex so that a later open gets the same one.
 */
#include "platform/os/Net.h"

#include "platform/os/Activity.h"
#include "platform/os/Diagnostics.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::os::net {
namespace {

    bool toAddress(std::string_view text, std::uint16_t port, sockaddr_in& address)
    {
        std::memset(&address, 0, sizeof address);
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        // inet_pton needs a terminated string, which a string_view does not promise. It takes
        // dotted numbers only, so a name such as "localhost" fails.
        const std::string copy(text);
        return inet_pton(AF_INET, copy.c_str(), &address.sin_addr) == 1;
    }

    // A frame that waits for the peer's acknowledgement of the one before (the
    // delayed ACK of the other side) would cost tens of milliseconds.
    void sendWithoutDelay(int fd)
    {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

} // namespace

// Null and empty both count as unset and give the default; `error` is written only when a value is
// refused.
std::optional<std::uint16_t> parseServicePort(const char* value, std::string& error)
{
    if (value == nullptr || *value == '\0') {
        return kDefaultServicePort;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    const long port = std::strtol(value, &end, 10);
    // strtol skips leading blanks and takes a sign, so " 5" and "+5" would convert to 5; the test
    // of the first character refuses them. "12a" stops at the a and fails the end test, 70000
    // fails the range.
    if (errno != 0 || *end != '\0' || *value < '0' || *value > '9' || port < 0 || port > 65535) {
        error = std::string("ZEL_SERVICE_PORT \"") + value + "\" is not a port: use 0 to 65535";
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(port);
}

std::uint16_t servicePort()
{
    const char* value = std::getenv("ZEL_SERVICE_PORT");
    std::string error;
    if (const std::optional<std::uint16_t> port = parseServicePort(value, error)) {
        return *port;
    }
    // `value` is not null here: the parse answers an unset variable with the default.
    reportDiagnostic(
        std::string("ZEL_SERVICE_PORT \"") + value + "\" is not a port; using " + std::to_string(kDefaultServicePort));
    return kDefaultServicePort;
}

std::string serviceBindAddress()
{
    const char* value = std::getenv("ZEL_SERVICE_BIND_ADDRESS");
    return (value == nullptr || *value == '\0') ? std::string("127.0.0.1") : std::string(value);
}

// --- SocketHandle ---------------------------------------------------------

SocketHandle::~SocketHandle()
{
    if (mFd >= 0) {
        ::close(mFd);
    }
}

void SocketHandle::shutdown()
{
    // The flag goes first, so that a thread woken by the system call already finds it set and does
    // not wait again. The descriptor stays open until the destructor, which keeps its number from
    // being reused under another holder.
    mShutDown.store(true);
    ::shutdown(mFd, SHUT_RDWR);
}

// --- TcpConnection ----------------------------------------------------------

std::optional<TcpConnection> TcpConnection::connect(std::string_view address, std::uint16_t port)
{
    sockaddr_in peer;
    if (!toAddress(address, port, peer)) {
        return std::nullopt;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    // From here on the handle owns the descriptor, so a failed connect closes it on return.
    auto socket = std::make_shared<SocketHandle>(fd);
    int rc;
    {
        IdleScope idle;
        do {
            rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
        } while (rc != 0 && errno == EINTR);
    }
    if (rc != 0) {
        return std::nullopt;
    }
    sendWithoutDelay(fd);
    return TcpConnection(std::move(socket));
}

// Blocks until at least one byte is there and may give fewer than asked. Zero stands for the
// peer's end of stream, an error and a shutdown alike.
std::size_t TcpConnection::receiveSome(void* buffer, std::size_t n)
{
    if (!mSocket || mSocket->isShutDown() || n == 0) {
        return 0;
    }
    IdleScope idle;
    for (;;) {
        const ssize_t got = ::recv(mSocket->fd(), buffer, n, 0);
        if (got > 0) {
            return static_cast<std::size_t>(got);
        }
        if (got < 0 && errno == EINTR && !mSocket->isShutDown()) {
            continue;
        }
        return 0;
    }
}

std::size_t TcpConnection::receiveWithoutWaiting(void* buffer, std::size_t n)
{
    if (!mSocket || mSocket->isShutDown() || n == 0) {
        return 0;
    }
    for (;;) {
        // MSG_DONTWAIT holds for this call alone; the descriptor stays blocking for the other
        // methods. Zero may just mean that nothing has arrived yet, so it is no proof of a
        // disconnect.
        const ssize_t got = ::recv(mSocket->fd(), buffer, n, MSG_DONTWAIT);
        if (got > 0) {
            return static_cast<std::size_t>(got);
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return 0;
    }
}

// Repeats receiveSome until n bytes are in. A smaller result means that the stream ended first: 3
// of 7 when the peer left after 3.
std::size_t TcpConnection::receive(void* buffer, std::size_t n)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const std::size_t got = receiveSome(bytes + done, n - done);
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

std::size_t TcpConnection::send(const void* data, std::size_t n)
{
    if (!mSocket || mSocket->isShutDown()) {
        return 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    IdleScope idle;
    while (done < n) {
        // The kernel may take only part of the block, hence the offset and the loop. Without
        // MSG_NOSIGNAL a write to a vanished peer would raise SIGPIPE, which ends the process by
        // default.
        const ssize_t sent = ::send(mSocket->fd(), bytes + done, n - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR && !mSocket->isShutDown()) {
            continue;
        } else {
            break;
        }
    }
    return done;
}

// One attempt that may take only part of the data; the caller has to offer the rest again. A full
// send buffer gives 0, just as a failure does.
std::size_t TcpConnection::sendWithoutWaiting(const void* data, std::size_t n)
{
    if (!mSocket || mSocket->isShutDown() || n == 0) {
        return 0;
    }
    for (;;) {
        const ssize_t sent = ::send(mSocket->fd(), data, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            return static_cast<std::size_t>(sent);
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        return 0;
    }
}

bool TcpConnection::sendsWithoutDelay() const
{
    if (!mSocket) {
        return false;
    }
    int on = 0;
    socklen_t length = sizeof on;
    return ::getsockopt(mSocket->fd(), IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0 && on != 0;
}

void TcpConnection::shutdown()
{
    if (mSocket) {
        mSocket->shutdown();
    }
}

// --- TcpListener --------------------------------------------------------------

std::optional<TcpListener> TcpListener::open(std::uint16_t port, std::string_view bindAddress, std::string* error)
{
    const std::string address = bindAddress.empty() ? serviceBindAddress() : std::string(bindAddress);
    sockaddr_in local;
    if (!toAddress(address, port, local)) {
        if (error != nullptr) {
            *error = "\"" + address + "\" is not an IPv4 address";
        } else {
            reportDiagnostic("cannot listen on \"" + address + "\": not an IPv4 address");
        }
        return std::nullopt;
    }
    // Reads errno, so it has to be called directly after the failing system call.
    const auto failed = [error]() -> std::optional<TcpListener> {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        return std::nullopt;
    };
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return failed();
    }
    auto socket = std::make_shared<SocketHandle>(fd);
    // Lets the port be bound again while connections of an earlier listener are still in
    // TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 || ::listen(fd, 1) != 0) {
        return failed();
    }
    // For port 0 the system picks a free one, so the real number has to be asked for.
    sockaddr_in bound;
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        return failed();
    }
    TcpListener listener;
    listener.mSocket = std::move(socket);
    listener.mPort = ntohs(bound.sin_port);
    listener.mAddress = address;
    return listener;
}

namespace {

    std::mutex gReservedMutex;
    std::optional<TcpListener> gReserved;
    // Outlives the handing out of gReserved and is cleared only by releaseReservedService; 0 means
    // no port is remembered.
    std::uint16_t gReservedPort = 0;

} // namespace

std::optional<TcpListener> TcpListener::openService()
{
    std::uint16_t port = 0;
    {
        std::lock_guard lock(gReservedMutex);
        if (gReserved) {
            std::optional<TcpListener> reserved = std::move(gReserved);
            // A moved-from optional still counts as filled; without the reset the next call would
            // hand out an emptied listener.
            gReserved.reset();
            return reserved;
        }
        port = gReservedPort;
    }
    // The remembered port goes before the setting. With a setting of 0, each new open could
    // otherwise land on a different port.
    return open(port != 0 ? port : servicePort(), serviceBindAddress());
}

// Unlike servicePort, this refuses a bad setting instead of falling back to the default. State
// changes only after the open has succeeded, so a failed call leaves an earlier reservation as it
// was.
bool TcpListener::reserveService(std::string& error)
{
    const std::optional<std::uint16_t> port = parseServicePort(std::getenv("ZEL_SERVICE_PORT"), error);
    if (!port) {
        return false;
    }
    const std::string address = serviceBindAddress();
    std::string why;
    std::optional<TcpListener> listener = open(*port, address, &why);
    if (!listener) {
        error = "the service port " + std::to_string(*port) + " on " + address + " cannot be had: " + why;
        return false;
    }
    std::lock_guard lock(gReservedMutex);
    gReservedPort = listener->boundPort();
    gReserved = std::move(listener);
    return true;
}

std::uint16_t TcpListener::reservedServicePort()
{
    std::lock_guard lock(gReservedMutex);
    return gReservedPort;
}

// Forgets the port as well, so the next openService goes by the environment again. A listener
// already handed out is not touched.
void TcpListener::releaseReservedService()
{
    std::lock_guard lock(gReservedMutex);
    if (gReserved) {
        gReserved->shutdown();
    }
    gReserved.reset();
    gReservedPort = 0;
}

std::optional<TcpConnection> TcpListener::accept()
{
    if (!mSocket) {
        return std::nullopt;
    }
    IdleScope idle;
    for (;;) {
        if (mSocket->isShutDown()) {
            return std::nullopt;
        }
        const int fd = ::accept4(mSocket->fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            // A client can still get through while another thread shuts the listener down; it is
            // dropped, not handed out.
            if (mSocket->isShutDown()) {
                ::close(fd);
                return std::nullopt;
            }
            sendWithoutDelay(fd);
            return TcpConnection(std::make_shared<SocketHandle>(fd));
        }
        // A client that gave up in the backlog is no failure of the listener.
        if (errno != EINTR && errno != ECONNABORTED) {
            return std::nullopt;
        }
    }
}

void TcpListener::shutdown()
{
    if (mSocket) {
        mSocket->shutdown();
    }
}

} // namespace platform::os::net

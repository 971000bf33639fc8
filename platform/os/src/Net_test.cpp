/*
 * Runs the TCP wrapper over real loopback sockets: settings, reserving and reopening the service
 * port, partial and non-waiting transfers, and shutdown across threads. Tests that need a
 * connected pair get it from one helper, which accepts in a second thread while the caller
 * connects. Blocking calls run in asynchronous tasks so that the test can act on the other end
 * meanwhile, with a time limit on the waits for them. The reserved port is process-wide state, so
 * the tests that reserve one release it at their end.
 */
#include "platform/os/Net.h"

#include "platform/os/Diagnostics.h"
#include "platform/testing/Isolation.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <string>
#include <vector>

namespace {

namespace net = platform::os::net;
using platform::testing::EphemeralServicePort;
using platform::testing::ScopedEnv;
using namespace std::chrono_literals;

// A guard against a hang, not a timing goal.
constexpr auto kGuard = 10s;

// The two connections are filled in only together. After a failed set-up both stay without a
// socket, which is why the tests ask server.valid() before they go on.
struct Link {
    net::TcpListener listener;
    net::TcpConnection server;
    net::TcpConnection client;
};

Link connectLink()
{
    Link link;
    auto listener = net::TcpListener::openService();
    EXPECT_TRUE(listener);
    if (!listener) {
        return link;
    }
    link.listener = *listener;
    // accept blocks until a client comes, so it has to run beside the connect below. The task
    // works on its own copy of the listener, which shares the same descriptor.
    auto accepted = std::async(std::launch::async, [l = link.listener]() mutable { return l.accept(); });
    auto client = net::TcpConnection::connect("127.0.0.1", link.listener.boundPort());
    EXPECT_TRUE(client);
    EXPECT_EQ(accepted.wait_for(kGuard), std::future_status::ready);
    auto server = accepted.get();
    EXPECT_TRUE(server);
    if (client && server) {
        link.client = *client;
        link.server = *server;
    }
    return link;
}

class NetTest : public ::testing::Test {
protected:
    // As a fixture member it is built before each test body and destroyed after it, so its effect
    // spans the whole test.
    EphemeralServicePort mPort;
};

TEST(ServiceSettings, LoopbackAndPort58099UnlessSet)
{
    // Both variables are unset for the test, so that values from the surrounding environment
    // cannot hide the defaults.
    ScopedEnv address("ZEL_SERVICE_BIND_ADDRESS", std::nullopt);
    ScopedEnv port("ZEL_SERVICE_PORT", std::nullopt);
    EXPECT_EQ(net::serviceBindAddress(), "127.0.0.1");
    EXPECT_EQ(net::servicePort(), 58099);
    {
        ScopedEnv set("ZEL_SERVICE_PORT", "0");
        EXPECT_EQ(net::servicePort(), 0);
    }
    {
        ScopedEnv set("ZEL_SERVICE_BIND_ADDRESS", "0.0.0.0");
        EXPECT_EQ(net::serviceBindAddress(), "0.0.0.0");
    }
    // Each refused value below is reported as a diagnostic; the empty sink swallows those lines.
    // The sink is shared by the process, so the previous one has to be put back.
    auto previous = platform::os::setDiagnosticSink([](std::string_view) {});
    for (const char* bad : { "x", "70000", "-1", "12a" }) {
        ScopedEnv set("ZEL_SERVICE_PORT", bad);
        EXPECT_EQ(net::servicePort(), 58099) << bad;
    }
    platform::os::setDiagnosticSink(std::move(previous));
}

TEST(ServiceSettings, AValueThatIsNotAPortIsRefusedWithItsLine)
{
    std::string error;
    EXPECT_EQ(net::parseServicePort(nullptr, error), 58099);
    EXPECT_EQ(net::parseServicePort("", error), 58099);
    EXPECT_EQ(net::parseServicePort("0", error), 0);
    EXPECT_EQ(net::parseServicePort("65535", error), 65535);
    // The same string went through all four accepted calls, so this shows that none of them wrote
    // to it.
    EXPECT_TRUE(error.empty());
    // The last two would convert to 5; they are refused because their first character is no digit.
    for (const char* bad : { "abc", "70000", "-1", "12a", " 5", "+5" }) {
        error.clear();
        EXPECT_FALSE(net::parseServicePort(bad, error)) << bad;
        EXPECT_EQ(error, std::string("ZEL_SERVICE_PORT \"") + bad + "\" is not a port: use 0 to 65535");
    }
}

TEST_F(NetTest, TheReservedServiceListenerIsHandedOutOnceAndAPortInUseIsRefused)
{
    ScopedEnv address("ZEL_SERVICE_BIND_ADDRESS", std::nullopt);
    std::string error;
    ASSERT_TRUE(net::TcpListener::reserveService(error)) << error;
    // `first` has to stay alive: it now holds the only handle to the socket that keeps the port
    // taken.
    auto first = net::TcpListener::openService();
    ASSERT_TRUE(first);
    // The port is the reserved listener's: a second reservation cannot have it.
    ScopedEnv taken("ZEL_SERVICE_PORT", std::to_string(first->boundPort()));
    EXPECT_FALSE(net::TcpListener::reserveService(error));
    EXPECT_EQ(error,
        "the service port " + std::to_string(first->boundPort())
            + " on 127.0.0.1 cannot be had: Address already in use");
    // Handing out the listener did not clear the remembered port, and the failed reservation did
    // not change it, so this open tries that same port.
    EXPECT_FALSE(net::TcpListener::openService()) << "nothing reserved: a fresh open finds the port taken";
    // Without this the remembered port would carry over into later tests.
    net::TcpListener::releaseReservedService();
}

TEST_F(NetTest, APortTheSystemChoseStaysTheServicesAfterItsListenerWent)
{
    std::string error;
    ASSERT_TRUE(net::TcpListener::reserveService(error)) << error;
    const std::uint16_t chosen = net::TcpListener::reservedServicePort();
    ASSERT_NE(chosen, 0);
    {
        auto first = net::TcpListener::openService();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->boundPort(), chosen);
        // The shutdown ends the listening; the descriptor itself closes when `first` goes at the
        // end of the block.
        first->shutdown();
    }
    // The channel listens again once a client has gone: on the same port.
    auto again = net::TcpListener::openService();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->boundPort(), chosen);
    net::TcpListener::releaseReservedService();
    EXPECT_EQ(net::TcpListener::reservedServicePort(), 0);
}

TEST_F(NetTest, ListensOnLoopbackByDefault)
{
    ScopedEnv address("ZEL_SERVICE_BIND_ADDRESS", std::nullopt);
    auto listener = net::TcpListener::openService();
    ASSERT_TRUE(listener);
    EXPECT_NE(listener->boundPort(), 0);
    sockaddr_in bound {};
    socklen_t length = sizeof bound;
    // Asks the kernel for the bound address and port, so that boundPort is checked against a
    // second source.
    ASSERT_EQ(getsockname(listener->socket()->fd(), reinterpret_cast<sockaddr*>(&bound), &length), 0);
    EXPECT_EQ(ntohl(bound.sin_addr.s_addr), INADDR_LOOPBACK);
    EXPECT_EQ(ntohs(bound.sin_port), listener->boundPort());
    int reuse = 0;
    length = sizeof reuse;
    ASSERT_EQ(getsockopt(listener->socket()->fd(), SOL_SOCKET, SO_REUSEADDR, &reuse, &length), 0);
    EXPECT_NE(reuse, 0);

    // The port is taken while the listener lives.
    EXPECT_FALSE(net::TcpListener::open(listener->boundPort(), "127.0.0.1"));
    // With no error string given, a bad address is reported to the diagnostic sink, which is
    // silenced for this one call.
    auto previous = platform::os::setDiagnosticSink([](std::string_view) {});
    EXPECT_FALSE(net::TcpListener::open(0, "not-an-address"));
    platform::os::setDiagnosticSink(std::move(previous));
}

TEST_F(NetTest, AHeaderSentInPiecesIsReceivedWhole)
{
    Link link = connectLink();
    ASSERT_TRUE(link.server.valid());
    // The task uses link.server by reference. The link is declared first and so outlives the
    // future, whose destructor waits for the task.
    auto received = std::async(std::launch::async, [&] {
        std::vector<unsigned char> header(7);
        const std::size_t n = link.server.receive(header.data(), header.size());
        header.resize(n);
        return header;
    });
    const unsigned char bytes[] = { 1, 2, 3, 4, 5, 6, 7 };
    EXPECT_EQ(link.client.send(bytes, 2), 2u);
    EXPECT_EQ(link.client.send(bytes + 2, 3), 3u);
    // Only 2 + 3 = 5 bytes are out at this point, so the receive cannot have finished however the
    // threads are scheduled, and no delay is needed.
    EXPECT_NE(received.wait_for(0ms), std::future_status::ready) << "reported before all 7 arrived";
    EXPECT_EQ(link.client.send(bytes + 5, 2), 2u);
    ASSERT_EQ(received.wait_for(kGuard), std::future_status::ready);
    EXPECT_EQ(received.get(), std::vector<unsigned char>(bytes, bytes + 7));
}

TEST_F(NetTest, BothEndsSendWithoutDelay)
{
    Link link = connectLink();
    ASSERT_TRUE(link.server.valid());
    EXPECT_TRUE(link.server.sendsWithoutDelay()) << "accepted";
    EXPECT_TRUE(link.client.sendsWithoutDelay()) << "connected";
    // Without a socket the answer is false, with no system call made.
    EXPECT_FALSE(net::TcpConnection().sendsWithoutDelay());
}

TEST_F(NetTest, CallsWithoutWaitingTakeWhatIsThereNow)
{
    Link link = connectLink();
    ASSERT_TRUE(link.server.valid());
    unsigned char in[16] = {};
    EXPECT_EQ(link.server.receiveWithoutWaiting(in, sizeof in), 0u) << "nothing sent yet";
    const unsigned char bytes[] = { 1, 2, 3, 4, 5 };
    EXPECT_EQ(link.client.sendWithoutWaiting(bytes, sizeof bytes), sizeof bytes);
    // What was sent arrives on its own time: a blocking receive of the first
    // byte waits for it; the rest came with it.
    ASSERT_EQ(link.server.receive(in, 1), 1u);
    EXPECT_EQ(link.server.receiveWithoutWaiting(in + 1, 4), 4u);
    EXPECT_EQ(std::vector<unsigned char>(in, in + 5), std::vector<unsigned char>(bytes, bytes + 5));

    // A socket that takes nothing more now answers 0 at once.
    std::vector<unsigned char> block(1 << 20, 0x55);
    std::size_t taken = 0;
    // Offers at most 256 blocks of 1 MiB to a peer that does not read. The buffers on both sides
    // fill up long before, and the first 0 ends the loop.
    for (int i = 0; i < 256; ++i) {
        const std::size_t n = link.client.sendWithoutWaiting(block.data(), block.size());
        if (n == 0) {
            break;
        }
        taken += n;
    }
    EXPECT_GT(taken, 0u);
    EXPECT_EQ(link.client.sendWithoutWaiting(block.data(), block.size()), 0u) << "peer reads nothing";
    link.client.shutdown();
    // From here the shutdown flag answers, before the kernel is asked.
    EXPECT_EQ(link.client.sendWithoutWaiting(bytes, 1), 0u);
    EXPECT_EQ(link.client.receiveWithoutWaiting(in, 1), 0u);
}

TEST_F(NetTest, PeerClosingEndsTheReceiveAndTheServiceListensAgain)
{
    Link link = connectLink();
    ASSERT_TRUE(link.server.valid());
    const std::uint16_t port = link.listener.boundPort();
    const unsigned char partial[] = { 9, 9, 9 };
    link.client.send(partial, 3);
    // Bytes sent before the shutdown are still delivered ahead of the end of stream, so the server
    // gets its 3 and then 0.
    link.client.shutdown();
    link.client = {};
    unsigned char header[7];
    EXPECT_EQ(link.server.receive(header, 7), 3u); // fewer than asked: disconnected
    EXPECT_EQ(link.server.receiveSome(header, 7), 0u);

    // The channel closes and opens again on the same port at once.
    link.server.shutdown();
    link.listener.shutdown();
    // Shutdown leaves the descriptors open; replacing the objects drops the last holders and
    // closes them. The reopening below also relies on SO_REUSEADDR, since the ended connection can
    // linger on the port.
    link.server = {};
    link.listener = {};
    auto again = net::TcpListener::open(port, "127.0.0.1");
    ASSERT_TRUE(again);
    auto accepted = std::async(std::launch::async, [l = *again]() mutable { return l.accept(); });
    auto client = net::TcpConnection::connect("127.0.0.1", port);
    ASSERT_TRUE(client);
    ASSERT_EQ(accepted.wait_for(kGuard), std::future_status::ready);
    EXPECT_TRUE(accepted.get());
}

TEST_F(NetTest, ShutdownWakesABlockedAcceptAndReceive)
{
    Link link = connectLink();
    ASSERT_TRUE(link.server.valid());

    // The helpers hold their own references to the sockets.
    auto receiving = std::async(std::launch::async, [c = link.server]() mutable {
        unsigned char header[7];
        return c.receive(header, 7);
    });
    auto listener = *net::TcpListener::openService();
    auto accepting = std::async(std::launch::async, [l = listener]() mutable { return l.accept().has_value(); });
    // The pause gives both tasks time to reach their blocking calls. One that has not got there
    // yet still ends as expected, because the flag stops it at entry.
    EXPECT_NE(receiving.wait_for(50ms), std::future_status::ready);
    EXPECT_NE(accepting.wait_for(0ms), std::future_status::ready);

    link.server.shutdown();
    listener.shutdown();
    ASSERT_EQ(receiving.wait_for(kGuard), std::future_status::ready);
    ASSERT_EQ(accepting.wait_for(kGuard), std::future_status::ready);
    EXPECT_EQ(receiving.get(), 0u);
    EXPECT_FALSE(accepting.get());
    // Shut down means failing at once from now on.
    unsigned char byte;
    EXPECT_EQ(link.server.receive(&byte, 1), 0u);
    EXPECT_EQ(link.server.send(&byte, 1), 0u);
    EXPECT_FALSE(listener.accept());

    // The channel listens again on the same port while a helper still holds
    // the old, shut-down listener.
    auto reopened = net::TcpListener::open(listener.boundPort(), "127.0.0.1");
    ASSERT_TRUE(reopened);
    auto accepted = std::async(std::launch::async, [l = *reopened]() mutable { return l.accept().has_value(); });
    EXPECT_TRUE(net::TcpConnection::connect("127.0.0.1", reopened->boundPort()));
    ASSERT_EQ(accepted.wait_for(kGuard), std::future_status::ready);
    EXPECT_TRUE(accepted.get());
}

TEST_F(NetTest, TheDescriptorClosesWithItsLastHolder)
{
    Link link = connectLink();
    ASSERT_TRUE(link.server.valid());
    const int fd = link.server.socket()->fd();
    // The copy shares the handle, so resetting link.server leaves one holder and the descriptor
    // stays open.
    net::TcpConnection helperCopy = link.server;
    link.server.shutdown();
    link.server = {};
    // F_GETFD fails on a number that is not open, which makes it a probe for whether the
    // descriptor was closed.
    EXPECT_NE(fcntl(fd, F_GETFD), -1) << "closed while a helper still holds it";
    helperCopy = {};
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

TEST_F(NetTest, WritingToAVanishedPeerFailsWithoutASignal)
{
    Link link = connectLink();
    ASSERT_TRUE(link.server.valid());
    // Reset rather than an orderly close, so that the next send fails hard.
    linger abort { 1, 0 };
    setsockopt(link.client.socket()->fd(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    // Drops the last holder; the close, and with it the reset, happens here.
    link.client = {};
    std::vector<unsigned char> block(1 << 20, 0x55);
    std::size_t sent = block.size();
    // The reset may not have arrived by the first send, so up to 16 blocks are offered until one
    // is cut short.
    for (int i = 0; i < 16 && sent == block.size(); ++i) {
        sent = link.server.send(block.data(), block.size());
    }
    EXPECT_LT(sent, block.size()); // and the process is still here
}

} // namespace

/*
 * Drives the TCP channel over real loopback sockets and checks the order of its reports and the
 * state it is left in. The fixture opens a channel with a recorder attached, and a test connects a
 * plain client to the bound port and plays the PC's side. waitFor blocks until a report that must
 * come is there, while settle() followed by log() shows that none came. The last tests cover the
 * manager that holds the channel and the protocol's link running on top of it.
 */
#include "messaging/ucswin32/ccommunicationchanneltcpip.h"

#include "frame/osswin32/cosservicemgr.h"
#include "io/iopmgr/ciopointmgr.h"
#include "messaging/testing/spdstestsupport.h"
#include "messaging/ucswin32/cucswin32mgr.h"
#include "oxf/OXFTest.h"
#include "platform/os/Net.h"
#include "platform/testing/Isolation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace {

using platform::os::net::TcpConnection;
using Channel = UCSWin32::CCommunicationChannelTcpIp;

using SPDS::test::COsServices;

// Records the channel's reports, which come on the helpers' threads.
class CRecorder : public IOPI::ICommunicationChannelCB {
public:
    // A report becomes one string, with the byte count for transfers, so a test can compare whole
    // histories: a send of 3 bytes logs "sent 3".
    void onConnected() override { add("connected"); }
    void onDisconnected() override { add("disconnected"); }
    void onReceived(std::uint32_t n) override { add("received " + std::to_string(n)); }
    void onSent(std::uint32_t n) override { add("sent " + std::to_string(n)); }
    void onTransmissionError() override { add("error"); }

    // Waits (at most a real-time guard against a hang) for the n-th report.
    std::vector<std::string> waitFor(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The predicate is tested before sleeping, so reports that came before the call count too.
        // After 10 seconds the log is returned as it stands, perhaps with fewer than n entries,
        // and the caller's comparison fails instead of the test hanging.
        mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mLog.size() >= n; });
        return mLog;
    }
    std::vector<std::string> log()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // A copy made under the lock, so the caller can read it while the helpers go on reporting.
        return mLog;
    }

private:
    void add(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLog.push_back(what);
        mChanged.notify_all();
    }
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::string> mLog;
};

class TcpFixture : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        // The channel enters itself in the registry on construction, so the instance must be in
        // place first.
        IOPI::IIOPointMGR::setInstance(&registry);
        channel = std::make_unique<Channel>();
        // The callback goes in before open, so that the report of an early client cannot be
        // missed.
        ASSERT_TRUE(channel->registerCallback(&recorder));
        ASSERT_TRUE(channel->open());
        ASSERT_EQ(channel->getState(), Channel::eListening);
        ASSERT_NE(channel->getBoundPort(), 0);
    }
    void TearDown() override
    {
        // Destroying the channel takes its entry out of the registry, and its helpers report to
        // the recorder, so it has to end while both still exist.
        channel.reset();
        oxf::test::Fixture::TearDown();
    }

    // A failed connect is recorded with EXPECT and gives an empty connection, because the ASSERT
    // macros cannot be used in a function that returns a value.
    TcpConnection connectClient()
    {
        auto client = TcpConnection::connect("127.0.0.1", channel->getBoundPort());
        EXPECT_TRUE(client.has_value());
        return client ? *client : TcpConnection();
    }

    COsServices services;
    platform::testing::EphemeralServicePort port;
    IOPMgr::CIOPointMGR registry;
    CRecorder recorder;
    // Declared last, so it is destroyed before the recorder and the registry even if TearDown did
    // not run.
    std::unique_ptr<Channel> channel;
};

TEST_F(TcpFixture, RegistersAsTheHostChannel)
{
    // The entry must lead to this very object through the channel interface, and it must vanish
    // with the object.
    EXPECT_EQ(IOPI::asCommunicationChannel(registry.getIOPoint("comHostViaTcpIp")), channel.get());
    channel.reset();
    EXPECT_FALSE(registry.hasIOPoint("comHostViaTcpIp"));
}

TEST_F(TcpFixture, ReportsAReceiveOnlyWhenAllBytesHaveArrived)
{
    TcpConnection client = connectClient();
    EXPECT_EQ(recorder.waitFor(1), std::vector<std::string> { "connected" });
    std::uint8_t header[7] = {};
    ASSERT_TRUE(channel->receive(header, 7));
    const std::uint8_t bytes[7] = { 5, 0, 1, 3, 0, 0, 0 };
    // The 7 bytes go out as 2, 1 and 4, with a settle in between so that they arrive apart.
    // Reporting a partial read would put another count than 7 into the second entry.
    client.send(bytes, 2);
    ASSERT_TRUE(oxf::test::settle());
    client.send(bytes + 2, 1);
    ASSERT_TRUE(oxf::test::settle());
    client.send(bytes + 3, 4);
    const std::vector<std::string> log = recorder.waitFor(2);
    EXPECT_EQ(log, (std::vector<std::string> { "connected", "received 7" }));
    EXPECT_EQ(std::vector<std::uint8_t>(header, header + 7), std::vector<std::uint8_t>(bytes, bytes + 7));

    const std::uint8_t out[3] = { 1, 2, 3 };
    ASSERT_TRUE(channel->send(out, 3));
    EXPECT_EQ(recorder.waitFor(3).back(), "sent 3");
    std::uint8_t echo[3] = {};
    EXPECT_EQ(client.receive(echo, 3), 3u);
    EXPECT_EQ(echo[2], 3);
}

TEST_F(TcpFixture, TheClientsConnectionSendsWithoutDelay)
{
    EXPECT_FALSE(channel->sendsWithoutDelay());
    TcpConnection client = connectClient();
    // The client's connect can return before the channel has accepted it, so the report is awaited
    // before the connection is asked about.
    recorder.waitFor(1);
    EXPECT_TRUE(channel->sendsWithoutDelay());
}

TEST_F(TcpFixture, AReceiveIsServedFromTheBytesThatCameWithTheLastOne)
{
    TcpConnection client = connectClient();
    recorder.waitFor(1);
    std::uint8_t header[7] = {};
    ASSERT_TRUE(channel->receive(header, 7));
    // Ten bytes in one send: the first 7 fill the waiting request, and 7, 8, 9 are left over for
    // the next one.
    const std::uint8_t frame[10] = { 2, 0, 1, 3, 0, 0, 0, 7, 8, 9 };
    client.send(frame, sizeof frame);
    EXPECT_EQ(recorder.waitFor(2).back(), "received 7");
    // The helper reads on behind what it has.
    ASSERT_TRUE(oxf::test::settle());
    // The payload came in the same read: reported before receive returns.
    std::uint8_t payload[3] = {};
    ASSERT_TRUE(channel->receive(payload, 3));
    EXPECT_EQ(recorder.log().back(), "received 3");
    EXPECT_EQ(std::vector<std::uint8_t>(payload, payload + 3), (std::vector<std::uint8_t> { 7, 8, 9 }));
    // Nothing more is there: the next request waits for the client, and
    // gets the new bytes, not what was taken already.
    ASSERT_TRUE(channel->receive(header, 7));
    ASSERT_TRUE(oxf::test::settle());
    // The entries are "connected", "received 7" and "received 3"; the waiting request has added
    // none.
    EXPECT_EQ(recorder.log().size(), 3u);
    const std::uint8_t next[7] = { 22, 0, 1, 1, 0, 0, 0 };
    client.send(next, sizeof next);
    EXPECT_EQ(recorder.waitFor(4).back(), "received 7");
    EXPECT_EQ(std::vector<std::uint8_t>(header, header + 7), std::vector<std::uint8_t>(next, next + 7));
}

// What a client sent before it left still serves the requests; the first
// request it cannot serve ends the connection.
TEST_F(TcpFixture, BytesSentBeforeTheClientLeftAreStillReceived)
{
    TcpConnection client = connectClient();
    recorder.waitFor(1);
    std::uint8_t header[7] = {};
    ASSERT_TRUE(channel->receive(header, 7));
    const std::uint8_t frame[10] = { 2, 0, 1, 3, 0, 0, 0, 4, 5, 6 };
    client.send(frame, sizeof frame);
    // The end of the stream follows the data directly, so the channel may know of it before the
    // payload is even requested.
    client.shutdown();
    EXPECT_EQ(recorder.waitFor(2).back(), "received 7");
    std::uint8_t payload[3] = {};
    ASSERT_TRUE(channel->receive(payload, 3));
    EXPECT_EQ(recorder.waitFor(3).back(), "received 3");
    EXPECT_EQ(payload[2], 6);
    // The 10 bytes are used up by now (7 + 3). The request is still accepted, and the end of the
    // connection comes as a report, not as a failed call.
    ASSERT_TRUE(channel->receive(header, 7));
    EXPECT_EQ(recorder.waitFor(4).back(), "disconnected");
    EXPECT_EQ(channel->getState(), Channel::eClosed);
}

TEST_F(TcpFixture, ASendTheSocketCannotTakeAtOnceWaitsForThePeer)
{
    TcpConnection client = connectClient();
    recorder.waitFor(1);
    // A small send is out before send returns.
    const std::uint8_t small[3] = { 1, 2, 3 };
    ASSERT_TRUE(channel->send(small, 3));
    EXPECT_EQ(recorder.log().back(), "sent 3");
    std::uint8_t echo[3] = {};
    // Takes the small send out of the stream, so that the large one starts at the first byte read
    // below.
    ASSERT_EQ(client.receive(echo, 3), 3u);

    // More than the sockets hold while the client reads nothing (its
    // receive buffer kept small): reported once the client has taken it
    // all, with the whole length.
    const int smallBuffer = 64 * 1024;
    setsockopt(client.socket()->fd(), SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
    // 16 * 1024 * 1024 is 16777216 bytes, the length that the final report must name in full.
    std::vector<std::uint8_t> large(16u * 1024u * 1024u);
    // Byte i holds i * 7 modulo 256, so byte 37 is 259 - 256 = 3. A lost or doubled stretch shifts
    // the pattern unless its length is a multiple of 256.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(channel->send(large.data(), static_cast<std::uint32_t>(large.size())));
    ASSERT_TRUE(oxf::test::settle());
    // Only "connected" and "sent 3" are logged: send has accepted the large block but not yet
    // reported it.
    EXPECT_EQ(recorder.log().size(), 2u);
    EXPECT_EQ(channel->getState(), Channel::eSending);
    // The channel keeps its own copy of what is still to go.
    std::fill(large.begin(), large.end(), 0);
    std::vector<std::uint8_t> got(large.size());
    ASSERT_EQ(client.receive(got.data(), got.size()), got.size());
    EXPECT_EQ(recorder.waitFor(3).back(), "sent 16777216");
    // Samples are enough here. 4099 is 16 * 256 + 3, so they move through the pattern instead of
    // hitting one value again and again: byte 0 is 0, byte 4099 is 21. The source was overwritten
    // with zeros, so such values can only come from the channel's copy.
    for (std::size_t i = 0; i < got.size(); i += 4099)
        ASSERT_EQ(got[i], static_cast<std::uint8_t>(i * 7)) << i;
    EXPECT_EQ(channel->getState(), Channel::eConnected);
}

TEST_F(TcpFixture, ClientLeavingReportsDisconnectedAndTheNextOneIsServed)
{
    TcpConnection first = connectClient();
    recorder.waitFor(1);
    std::uint8_t header[7] = {};
    // The pending request is what brings the client's leaving to light: a request that the bytes
    // read ahead cannot serve ends the connection.
    ASSERT_TRUE(channel->receive(header, 7));
    first.shutdown();
    EXPECT_EQ(recorder.waitFor(2).back(), "disconnected");
    // The channel does not go back to listening by itself; its user has to open it again.
    EXPECT_EQ(channel->getState(), Channel::eClosed);
    // What the protocol's sender does on disconnected: open again.
    ASSERT_TRUE(channel->open());
    TcpConnection second = connectClient();
    EXPECT_EQ(recorder.waitFor(3).back(), "connected");
}

TEST_F(TcpFixture, ASecondClientWaitsUntilTheFirstLeaves)
{
    TcpConnection first = connectClient();
    recorder.waitFor(1);
    TcpConnection second = connectClient();
    // The system completes the second connect while it waits in the listening socket's queue, so
    // only a missing report shows that the channel has not accepted it.
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(recorder.log(), std::vector<std::string> { "connected" });
    std::uint8_t header[7] = {};
    ASSERT_TRUE(channel->receive(header, 7));
    first.shutdown();
    recorder.waitFor(2);
    // The second client connected before this call. It can be served only because the listening
    // socket stayed open during the first client's session; closing that socket would have dropped
    // the waiting connection.
    ASSERT_TRUE(channel->open());
    EXPECT_EQ(recorder.waitFor(3).back(), "connected");
    ASSERT_TRUE(channel->receive(header, 7));
    const std::uint8_t bytes[7] = { 9, 9, 9, 9, 9, 9, 9 };
    second.send(bytes, 7);
    EXPECT_EQ(recorder.waitFor(4).back(), "received 7");
}

TEST_F(TcpFixture, ClosingWhileListeningReportsNothing)
{
    EXPECT_TRUE(channel->close());
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(channel->getState(), Channel::eClosed);
    // No client was attached, so there is no connection whose end could be reported.
    EXPECT_TRUE(recorder.log().empty());
    // Opens again on a fresh listening socket.
    EXPECT_TRUE(channel->open());
    // connectClient asks for the bound port anew, which matters because a fresh listening socket
    // may have got another one.
    TcpConnection client = connectClient();
    EXPECT_EQ(recorder.waitFor(1), std::vector<std::string> { "connected" });
}

TEST_F(TcpFixture, ClosingWithAClientReportsDisconnectedOnce)
{
    TcpConnection client = connectClient();
    recorder.waitFor(1);
    std::uint8_t header[7] = {};
    ASSERT_TRUE(channel->receive(header, 7));
    EXPECT_TRUE(channel->close());
    // Both close and the helper reading for the pending request meet the end of the connection.
    // The settle gives the helper time to finish, so a second "disconnected" would be in the log.
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(recorder.log(), (std::vector<std::string> { "connected", "disconnected" }));
    std::uint8_t byte = 0;
    // A receive of 0 bytes is the end of the stream: the client sees its connection closed.
    EXPECT_EQ(client.receive(&byte, 1), 0u);
}

TEST(CCommunicationChannelTcpIp, ListensOnLoopbackUnlessTold)
{
    COsServices services;
    platform::testing::ScopedEnv port("ZEL_SERVICE_PORT", "0");
    // Passing no value keeps an address set in the environment of the test run from deciding the
    // result.
    platform::testing::ScopedEnv address("ZEL_SERVICE_BIND_ADDRESS", std::nullopt);
    IOPMgr::CIOPointMGR registry;
    IOPI::IIOPointMGR::setInstance(&registry);
    ASSERT_TRUE(OXF::initialize(10, 100, false));
    {
        // A block of its own ends the channel before OXF::cleanup(), because its helpers are
        // reactives on threads of that framework.
        Channel channel;
        CRecorder recorder;
        channel.registerCallback(&recorder);
        ASSERT_TRUE(channel.open());
        EXPECT_EQ(channel.getBoundAddress(), "127.0.0.1");
    }
    OXF::cleanup();
}

TEST(CUCSWin32MGR, CreatesOneChannel)
{
    COsServices services;
    platform::testing::EphemeralServicePort port;
    IOPMgr::CIOPointMGR registry;
    IOPI::IIOPointMGR::setInstance(&registry);
    ASSERT_TRUE(OXF::initialize(10, 100, false));
    CUCSWin32MGR::create();
    EXPECT_NE(CUCSWin32MGR::getChannel(), nullptr);
    // The channel has not been opened here: its construction alone makes the entry.
    EXPECT_TRUE(registry.hasIOPoint("comHostViaTcpIp"));
    CUCSWin32MGR::destroy();
    EXPECT_EQ(CUCSWin32MGR::getChannel(), nullptr);
    OXF::cleanup();
}

TEST(CUCSWin32MGR, CreatingTwiceOrDestroyingNoneIsReported)
{
    COsServices services;
    TCSI::CTestTraceController traces;
    platform::testing::EphemeralServicePort port;
    IOPMgr::CIOPointMGR registry;
    IOPI::IIOPointMGR::setInstance(&registry);
    ASSERT_TRUE(OXF::initialize(10, 100, false));
    // No channel exists yet, so this call gives the first of the two assertions expected below;
    // the second create gives the other.
    CUCSWin32MGR::destroy();
    CUCSWin32MGR::create();
    UCSWin32::CCommunicationChannelTcpIp* first = CUCSWin32MGR::getChannel();
    CUCSWin32MGR::create();
    // The refused create must leave the existing channel in place, since others may hold its
    // pointer.
    EXPECT_EQ(CUCSWin32MGR::getChannel(), first);
    EXPECT_EQ(traces.takeAssertions().size(), 2u);
    CUCSWin32MGR::destroy();
    OXF::cleanup();
}

} // namespace

#include "messaging/spds/cprotokollport.h"
#include "messaging/spds/cspdcommunicationchannelcontext.h"
#include "messaging/testing/spdstestsupport.h"
#include "oxf/OMThread.h"

namespace {

using SPDS::test::Bytes;

// The protocol's link on the TCP channel: a PC tool's frames arrive as
// datagrams, and after the tool leaves the link listens again by itself.
TEST_F(TcpFixture, LinkListensAgainAfterTheClientLeaves)
{
    // The fixture's channel gives up the name "comHostViaTcpIp", under which the local one
    // registers next.
    channel.reset();
    registry.unregisterIOPoint("comHostViaTcpIp");
    Channel tcp;
    OMThread thread("SPD", 0, OXF::defaultStackSize, 100, true);
    auto link = std::make_unique<SPDS::CSpdCommunicationChannelContext>("Main", &tcp, &thread);
    link->addPortRange(79, 0);
    thread.start();
    SPDS::test::CRecordingUser user;
    std::unique_ptr<SPDS::CProtokollPort> port = link->openPort(2, &user);
    user.port = port.get();
    // Nothing in this test opens tcp: the link does. The port read below is bound only once that
    // has happened, hence the settle.
    ASSERT_TRUE(oxf::test::settle());

    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        auto client = TcpConnection::connect("127.0.0.1", tcp.getBoundPort());
        ASSERT_TRUE(client.has_value());
        // The session number is the payload, so a datagram left over from session 0 cannot pass
        // for that of session 1.
        const Bytes frame = SPDS::test::frame(2, true, { static_cast<std::uint8_t>(session) });
        client->send(frame.data(), frame.size());
        // The user's counters run on over both sessions: session 0 waits for a first datagram,
        // session 1 for a second.
        EXPECT_TRUE(user.waitFor([&] { return user.received.load() > session; }));
        EXPECT_EQ(user.takeDatagrams(), std::vector<Bytes> { Bytes { static_cast<std::uint8_t>(session) } });
        client->shutdown();
        EXPECT_TRUE(user.waitFor([&] { return user.linkDown.load() > session; }));
        // Gives a surplus link-down report time to arrive, so the count must be exactly 1 after
        // the first session and 2 after the second. It also lets the link listen again before the
        // next client connects.
        ASSERT_TRUE(oxf::test::settle());
        EXPECT_EQ(user.linkDown.load(), session + 1);
    }
    oxf::test::settle();
    // The port was opened on the link and goes first. The link follows while tcp and thread, which
    // it was given as pointers, are still alive.
    port.reset();
    link.reset();
}

} // namespace

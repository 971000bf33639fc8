#include "messaging/spds/ccommunicationchannelprotokollport.h"

#include "frame/bti/itypedwriter.h"
#include "messaging/spds/cprotokollport.h"
#include "messaging/spds/cspdsender.h"
#include "messaging/testing/spdstestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace SPDS::test;
using IOPI::test::CChannelRecorder;

class CCollectingSender : public SPDS::CSpdSender {
public:
    bool send(std::uint8_t, std::string&& payload, SPDI::IProtokollCB*) override
    {
        datagrams.emplace_back(payload.begin(), payload.end());
        return true;
    }
    std::vector<Bytes> datagrams;
};

struct TunnelFixture : ::testing::Test {
    void SetUp() override
    {
        tunnel.setPort(&port);
        ASSERT_TRUE(tunnel.registerCallback(&recorder));
        ASSERT_TRUE(tunnel.open());
    }
    COsServices services;
    TCSI::CTestTraceController traces;
    CCollectingSender sender;
    SPDS::CCommunicationChannelProtokollPort tunnel;
    SPDS::CProtokollPort port { 89, &tunnel, &sender, nullptr };
    CChannelRecorder recorder;
};

TEST_F(TunnelFixture, ConnectedAtOnceAndEachSendIsOneDatagram)
{
    EXPECT_EQ(recorder.log, std::vector<std::string> { "connected" });
    const std::uint8_t bytes[3] = { 1, 2, 3 };
    ASSERT_TRUE(tunnel.send(bytes, 3));
    EXPECT_EQ(sender.datagrams, std::vector<Bytes> { (Bytes { 1, 2, 3 }) });
    tunnel.onSent();
    EXPECT_EQ(recorder.log.back(), "sent 3");
}

TEST_F(TunnelFixture, ConfirmationsOfAClosedSessionAreNotTakenForNewSends)
{
    const std::uint8_t bytes[5] = { 1, 2, 3, 4, 5 };
    tunnel.send(bytes, 2);
    tunnel.onSent();
    tunnel.send(bytes, 4);
    tunnel.close();
    tunnel.open();
    tunnel.send(bytes, 5);
    recorder.log.clear();
    tunnel.onSent(); // the 4-byte send of the closed session
    EXPECT_TRUE(recorder.log.empty());
    tunnel.onSent();
    EXPECT_EQ(recorder.log, std::vector<std::string> { "sent 5" });
    EXPECT_TRUE(traces.takeAssertions().empty());
    // Only the tunnel sends on its port: a confirmation with nothing
    // outstanding is a fault of the link and reports nothing.
    tunnel.onSent();
    EXPECT_EQ(recorder.log.size(), 1u);
    EXPECT_EQ(traces.takeAssertions().size(), 1u);
}

TEST_F(TunnelFixture, DroppedOuterDatagramKeepsConfirmationsInStep)
{
    // The outer link drops the datagram; the inner link times out, closes
    // and sends again: that send's confirmation must count.
    const std::uint8_t bytes[3] = { 1, 2, 3 };
    ASSERT_TRUE(tunnel.send(bytes, 1));
    tunnel.onConnectionFailed();
    EXPECT_FALSE(tunnel.send(bytes, 2)) << "still waiting for its confirmation";
    tunnel.close();
    tunnel.open();
    recorder.log.clear();
    ASSERT_TRUE(tunnel.send(bytes, 3));
    tunnel.onSent();
    EXPECT_EQ(recorder.log, std::vector<std::string> { "sent 3" });
}

TEST_F(TunnelFixture, ReceiveIsServedAcrossDatagrams)
{
    std::uint8_t buffer[7] = {};
    ASSERT_TRUE(tunnel.receive(buffer, 7));
    const std::uint8_t first[3] = { 1, 2, 3 };
    const std::uint8_t second[6] = { 4, 5, 6, 7, 8, 9 };
    port.appendFrame(first, 3, true);
    EXPECT_EQ(recorder.log.size(), 1u);
    port.appendFrame(second, 6, true);
    EXPECT_EQ(recorder.log.back(), "received 7");
    EXPECT_EQ(Bytes(buffer, buffer + 7), (Bytes { 1, 2, 3, 4, 5, 6, 7 }));
    // The rest of the datagram serves the next request.
    std::uint8_t rest[2] = {};
    ASSERT_TRUE(tunnel.receive(rest, 2));
    EXPECT_EQ(recorder.log.back(), "received 2");
    EXPECT_EQ(rest[1], 9);
}

// A peer that leaves a stray byte, the rest of a datagram and a datagram
// not yet read leaves none of them to the next peer.
TEST_F(TunnelFixture, APeerThatLeavesTakesWhatItLeftInTheTunnel)
{
    std::uint8_t header[7] = {};
    const std::uint8_t stray[1] = { 0x55 };
    const std::uint8_t longer[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    ASSERT_TRUE(tunnel.receive(header, 7));
    port.appendFrame(longer, 9, true);
    port.appendFrame(stray, 1, true);
    ASSERT_EQ(recorder.log.back(), "received 7");
    ASSERT_TRUE(tunnel.receive(header, 7));
    port.appendFrame(stray, 1, true);
    tunnel.onLinkDown();
    EXPECT_EQ(recorder.log.back(), "disconnected");
    ASSERT_TRUE(tunnel.open());
    ASSERT_TRUE(tunnel.receive(header, 7));
    const std::uint8_t fresh[7] = { 20, 21, 22, 23, 24, 25, 26 };
    port.appendFrame(fresh, 7, true);
    EXPECT_EQ(recorder.log.back(), "received 7");
    EXPECT_EQ(Bytes(header, header + 7), Bytes(fresh, fresh + 7));
    EXPECT_TRUE(traces.takeAssertions().empty());
}

} // namespace

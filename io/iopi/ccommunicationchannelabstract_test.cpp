#include "io/iopi/ccommunicationchannelabstract.h"

#include "io/testing/iopitestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using IOPI::test::CChannelRecorder;

class CTestChannel : public IOPI::CCommunicationChannelAbstract {
public:
    using CCommunicationChannelAbstract::notifyConnected;
    using CCommunicationChannelAbstract::notifyDisconnected;
    using CCommunicationChannelAbstract::notifyReceived;
    using CCommunicationChannelAbstract::notifySent;

    bool openAnswer = true;
    int opens = 0;
    int closes = 0;
    int receives = 0;
    int sends = 0;

protected:
    void doClose() override
    {
        ++closes;
        notifyDisconnected();
    }
    bool doOpen() override
    {
        ++opens;
        return openAnswer;
    }
    void doReceive(std::uint8_t*, std::uint32_t) override { ++receives; }
    void doSend(const std::uint8_t*, std::uint32_t) override { ++sends; }
};

struct ChannelFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(channel.registerCallback(&cb));
        ASSERT_TRUE(channel.open());
        channel.notifyConnected();
        cb.log.clear();
    }
    CChannelRecorder cb;
    CTestChannel channel;
    std::uint8_t buffer[8] = {};
};

TEST(CCommunicationChannelAbstract, OpensOnlyWithACallback)
{
    CTestChannel channel;
    CChannelRecorder cb;
    EXPECT_FALSE(channel.enable());
    EXPECT_EQ(channel.opens, 0);
    EXPECT_TRUE(channel.registerCallback(&cb));
    EXPECT_FALSE(channel.registerCallback(&cb));
    EXPECT_TRUE(channel.enable());
    EXPECT_TRUE(channel.enable());
    EXPECT_EQ(channel.opens, 1);
    EXPECT_TRUE(channel.isAvailable());
}

TEST(CCommunicationChannelAbstract, FailedOpenStaysClosed)
{
    CTestChannel channel;
    CChannelRecorder cb;
    channel.registerCallback(&cb);
    channel.openAnswer = false;
    EXPECT_FALSE(channel.open());
    EXPECT_FALSE(channel.close());
    EXPECT_EQ(channel.closes, 0);
}

TEST_F(ChannelFixture, ZeroByteReceiveCompletesAtOnce)
{
    EXPECT_TRUE(channel.receive(buffer, 0));
    EXPECT_EQ(cb.log, std::vector<std::string> { "received 0" });
    EXPECT_EQ(channel.receives, 0);
    EXPECT_TRUE(channel.send(buffer, 0));
    EXPECT_EQ(cb.log.back(), "sent 0");
}

TEST_F(ChannelFixture, OneTransferPerDirection)
{
    EXPECT_TRUE(channel.receive(buffer, 7));
    EXPECT_FALSE(channel.receive(buffer, 7));
    EXPECT_TRUE(channel.send(buffer, 3));
    EXPECT_FALSE(channel.send(buffer, 3));
    EXPECT_EQ(channel.receives, 1);
    EXPECT_EQ(channel.sends, 1);
    channel.notifyReceived(7);
    channel.notifySent(3);
    EXPECT_EQ(cb.log, (std::vector<std::string> { "received 7", "sent 3" }));
    EXPECT_TRUE(channel.receive(buffer, 7));
}

TEST_F(ChannelFixture, NothingMovesWhileNotConnected)
{
    channel.close();
    EXPECT_EQ(cb.log, std::vector<std::string> { "disconnected" });
    EXPECT_FALSE(channel.isConnected());
    EXPECT_FALSE(channel.receive(buffer, 7));
    EXPECT_FALSE(channel.send(buffer, 7));
}

TEST_F(ChannelFixture, DisconnectClearsPendingTransfersAndClosesOnce)
{
    channel.receive(buffer, 7);
    channel.send(buffer, 7);
    channel.notifyDisconnected();
    EXPECT_EQ(channel.closes, 1);
    EXPECT_EQ(cb.log, std::vector<std::string> { "disconnected" });
    EXPECT_FALSE(channel.isOpen());
    EXPECT_TRUE(channel.open());
    channel.notifyConnected();
    EXPECT_TRUE(channel.receive(buffer, 7));
}

TEST(CCommunicationChannelAbstract, UnregisterOnlyTheRegisteredCallback)
{
    CTestChannel channel;
    CChannelRecorder a;
    CChannelRecorder b;
    channel.registerCallback(&a);
    EXPECT_FALSE(channel.unregisterCallback(&b));
    EXPECT_TRUE(channel.unregisterCallback(&a));
    EXPECT_TRUE(channel.registerCallback(&b));
}

} // namespace

#include "trace/testing/ctesttracecontroller.h"

namespace {

TEST(CCommunicationChannelAbstract, MisuseReportsItsSourceAndLine)
{
    IOPI::test::COsServices os;
    TCSI::CTestTraceController trace;
    CTestChannel channel;
    channel.notifyConnected();
    channel.notifyDisconnected();
    channel.notifyReceived(1);
    channel.notifySent(1);
    EXPECT_FALSE(channel.registerCallback(nullptr));
    CChannelRecorder cb;
    channel.registerCallback(&cb);
    channel.notifyReceived(1);
    channel.notifySent(1);
    EXPECT_FALSE(channel.receive(nullptr, 4));
    EXPECT_FALSE(channel.send(nullptr, 4));
    EXPECT_FALSE(channel.unregisterCallback(nullptr));
    EXPECT_TRUE(cb.log.empty());
    using TAssertions = std::vector<std::pair<std::string, std::int32_t>>;
    const std::string own = "iopi/ccommunicationchannelabstract";
    EXPECT_EQ(trace.takeAssertions(),
        (TAssertions { { own, 64 }, { own, 76 }, { own, 88 }, { own, 98 }, { own, 164 }, { own, 89 }, { own, 99 },
            { own, 134 }, { own, 181 }, { own, 229 } }));
}

} // namespace

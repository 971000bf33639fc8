/*
 * Checks the arithmetic between millimetres and steps, the messages that carry its mapping, and
 * their trip through XML. The first test works on a plain FFYI::CStepMapping. The others share a
 * fixture, because the static conversions of CMsgNPXStateChanged depend on the state its channel
 * keeps, and that state outlives the test that sent it. The XML tests build messages with create,
 * stream them through the two helpers and hand them back with destroy.
 */
#include "axes/npxi/cmsgnpxstatechanged.h"

#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"
#include "axes/npxi/cmsgnpxmovetopositionmm.h"
#include "axes/npxi/cmsgnpxsetmaxtraversingrangemm.h"
#include "axes/ffyi/cmsgffysetmaxtraversingrangemm.h"
#include "messaging/testing/msbitestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::string toXml(SERI::IComplexType& object)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(object);
    return text;
}

int fromXml(const std::string& text, SERI::IComplexType& object)
{
    SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(object);
    return streamer.getState();
}

TEST(StepMapping, RoundsHalfAwayFromZeroAndDoesNotClamp)
{
    const FFYI::CStepMapping mapping { 0, 400, 0.0F, 10.0F, 0, 0.0F };
    // 400 steps on 10 mm are 40 steps a mm, so 2.5 mm gives 100. -0.0125 mm is exactly half a step
    // below zero and goes to -1. 20 mm gives 800, twice the upper end, because limiting to the
    // range is left to the caller.
    EXPECT_EQ(mapping.mmToSteps(2.5F), 100);
    EXPECT_EQ(mapping.mmToSteps(-0.0125F), -1);
    EXPECT_EQ(mapping.mmToSteps(20.0F), 800);
    EXPECT_FLOAT_EQ(mapping.stepsToMm(100), 2.5F);
    const FFYI::CStepMapping shifted { -25, 25, -4.5F, 4.5F, 0, 0.0F };
    // With both origins at 0, 50 steps on 9 mm put -4.5 mm on -25, so the lower ends of the two
    // ranges meet.
    EXPECT_EQ(shifted.mmToSteps(-4.5F), -25);
    EXPECT_FLOAT_EQ(shifted.stepsToMm(-25), -4.5F);
    // What a message from outside may carry saturates.
    EXPECT_EQ(mapping.mmToSteps(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(mapping.mmToSteps(1e30F), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(mapping.mmToSteps(-1e30F), std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(std::isfinite(shifted.stepsToMm(std::numeric_limits<std::int32_t>::min())));
}

class NeedlePositionMessages : public MSBITest::WorkerFixture {
protected:
    // A state left in its channel would give the next test a mapping, and
    // ConversionsFollowTheLatestState starts by expecting none.
    void TearDown() override
    {
        NPXI::CMsgNPXStateChanged::channel().clearKeptMessage();
        NPXI::CMsgNPXSetMaxTraversingRangeMm::channel().clearKeptMessage();
        FFYI::CMsgFFYWorkFeedStateChanged::channel().clearKeptMessage();
        WorkerFixture::TearDown();
    }
};

TEST_F(NeedlePositionMessages, ConversionsFollowTheLatestState)
{
    using NPXI::CMsgNPXStateChanged;
    // Before a state has been sent there is no mapping, and the conversions answer with an empty
    // optional instead of a number.
    EXPECT_FALSE(CMsgNPXStateChanged::mmToSteps(1.0F).has_value());
    EXPECT_FALSE(CMsgNPXStateChanged::stepsToMm(1).has_value());

    CMsgNPXStateChanged::CMsgNPXStateChangedSender sender;
    // The two states carry different mappings, so the result shows which one is used: 4.5 mm would
    // be 180 steps with the first and is 25 with the second.
    sender.send(std::nullopt, 0, 400, 0.0F, 10.0F, 0, 0.0F);
    sender.send(std::optional<std::int32_t>(7), -25, 25, -4.5F, 4.5F, 0, 0.0F);
    oxf::test::settle();
    const auto last = CMsgNPXStateChanged::getLastState();
    ASSERT_NE(last.get(), nullptr);
    EXPECT_EQ(last->getPositionSteps(), 7);
    EXPECT_EQ(CMsgNPXStateChanged::mmToSteps(4.5F), 25);
    EXPECT_FLOAT_EQ(*CMsgNPXStateChanged::stepsToMm(-25), -4.5F);
    // The static conversion refuses a value that is no number, while CStepMapping itself turns it
    // into 0.
    EXPECT_FALSE(CMsgNPXStateChanged::mmToSteps(std::numeric_limits<float>::quiet_NaN()).has_value());
}

TEST_F(NeedlePositionMessages, TheNeedlesRangeIsKeptByItsChannelAndTheFeedsRangeIsNot)
{
    using NPXI::CMsgNPXSetMaxTraversingRangeMm;
    MMU::CUntypedMemPool& pool = *CMsgNPXSetMaxTraversingRangeMm::getPool();
    // The free count taken before sending is the baseline: a message still held by someone shows
    // up as one block fewer.
    const std::int32_t free = pool.getFreeCount();
    CMsgNPXSetMaxTraversingRangeMm::Sender sender;
    sender.send(-4.0F, 4.0F, 9.0F);
    sender.send(-4.5F, 4.5F, 9.0F);
    oxf::test::settle();
    // Nobody listens: only the second is still out, held by the channel.
    EXPECT_EQ(pool.getFreeCount(), free - 1);
    const auto* kept
        = dynamic_cast<const CMsgNPXSetMaxTraversingRangeMm*>(CMsgNPXSetMaxTraversingRangeMm::channel().getKeptMessage());
    ASSERT_NE(kept, nullptr);
    EXPECT_FLOAT_EQ(kept->mLowerBound, -4.5F);

    using FFYI::CMsgFFYSetMaxTraversingRangeMm;
    // The same count for the feed's message has to return to its start, since that channel keeps
    // nothing after delivery.
    const std::int32_t feedFree = CMsgFFYSetMaxTraversingRangeMm::getPool()->getFreeCount();
    CMsgFFYSetMaxTraversingRangeMm::Sender feedSender;
    feedSender.send(-4.0F, 4.0F, 9.0F);
    oxf::test::settle();
    EXPECT_EQ(CMsgFFYSetMaxTraversingRangeMm::getPool()->getFreeCount(), feedFree);
    EXPECT_EQ(CMsgFFYSetMaxTraversingRangeMm::channel().getKeptMessage(), nullptr);
}

TEST_F(NeedlePositionMessages, AnAbsentPositionStaysAbsentThroughXml)
{
    // Runs once without a position and once with -3, so that a missing value and a negative one
    // both have to survive the trip.
    for (const std::optional<std::int32_t> steps : { std::optional<std::int32_t>(), std::optional<std::int32_t>(-3) }) {
        NPXI::CMsgNPXStateChanged* written
            = NPXI::CMsgNPXStateChanged::create(false, steps, -25, 25, -4.5F, 4.5F, 1, 0.5F);
        NPXI::CMsgNPXStateChanged* read = NPXI::CMsgNPXStateChanged::create(false);
        const std::string xml = toXml(*written);
        EXPECT_EQ(fromXml(xml, *read), SERI::IStreamer::eGood) << xml;
        EXPECT_EQ(read->getPositionSteps(), steps) << xml;
        EXPECT_EQ(read->mMaxSteps, 25);
        EXPECT_FLOAT_EQ(read->mMappingMmOrg, 0.5F);
        written->destroy();
        read->destroy();
    }

    FFYI::CMsgFFYWorkFeedStateChanged* feed = FFYI::CMsgFFYWorkFeedStateChanged::create(
        false, std::optional<std::int32_t>(4), std::optional<double>(0.18), -100, 100, -4.5F, 4.5F, 0, 0.0F);
    FFYI::CMsgFFYWorkFeedStateChanged* feedRead = FFYI::CMsgFFYWorkFeedStateChanged::create(false);
    const std::string xml = toXml(*feed);
    // find gives npos for a missing name, the largest value there is, so a text without
    // WorkFeedSteps fails here as well as one with the wrong order.
    EXPECT_LT(xml.find("WorkFeedSteps"), xml.find("WorkFeedMm"));
    EXPECT_EQ(fromXml(xml, *feedRead), SERI::IStreamer::eGood) << xml;
    EXPECT_EQ(feedRead->getWorkFeedSteps(), 4);
    EXPECT_DOUBLE_EQ(*feedRead->getWorkFeedMm(), 0.18);
    feed->destroy();
    feedRead->destroy();
}

TEST_F(NeedlePositionMessages, NeighboursLeftOutReadAsNone)
{
    // The short form takes the target and the behaviour; the long one below puts the last and the
    // next position between them.
    NPXI::CMsgNPXMoveToPositionMm* alone = NPXI::CMsgNPXMoveToPositionMm::create(false, 1.5F, 0);
    EXPECT_FALSE(alone->getLastMm().has_value());
    const std::string xml = toXml(*alone);
    EXPECT_EQ(xml.find("LastMm"), std::string::npos) << xml;

    NPXI::CMsgNPXMoveToPositionMm* both = NPXI::CMsgNPXMoveToPositionMm::create(false, 1.5F, -2.0F, 0.0F, 1);
    NPXI::CMsgNPXMoveToPositionMm* read = NPXI::CMsgNPXMoveToPositionMm::create(false);
    EXPECT_EQ(fromXml(toXml(*both), *read), SERI::IStreamer::eGood);
    EXPECT_EQ(read->getLastMm(), -2.0F);
    // A neighbour at 0.0 mm is a real position and must not come back as none.
    EXPECT_EQ(read->getNextMm(), 0.0F);
    EXPECT_EQ(read->mBehavior, 1);
    alone->destroy();
    both->destroy();
    read->destroy();
}

} // namespace

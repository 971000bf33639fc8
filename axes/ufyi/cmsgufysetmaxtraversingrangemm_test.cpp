/*
 * Checks the two pieces of class-wide state in these messages: the current range bounds and the
 * last work feed state. The tests send through a real sender, let the worker settle, and then ask
 * the static getters. The range bounds are also taken through an XML round trip.
 */
#include "axes/ufyi/cmsgufysetmaxtraversingrangemm.h"

#include "axes/ufyi/cmsgufyworkfeedstatechanged.h"
#include "messaging/testing/msbitestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

namespace {

using namespace UFYI;

class UpperFeedMessages : public MSBITest::WorkerFixture {
protected:
    void TearDown() override
    {
        // The kept state belongs to the channel, not to the fixture, so it would outlive the test.
        // The state test starts by expecting none.
        CMsgUFYWorkFeedStateChanged::channel().clearKeptMessage();
        WorkerFixture::TearDown();
    }
};

TEST_F(UpperFeedMessages, EveryRangeMessageCarriesTheLatestPublishedBounds)
{
    CMsgUFYSetMaxTraversingRangeMm::CMsgUFYSetMaxTraversingRangeMmSender sender;
    sender.send(-5.0F, 5.0F, 10.0F);
    oxf::test::settle();
    EXPECT_FLOAT_EQ(CMsgUFYSetMaxTraversingRangeMm::getCurrentLowerBound(), -5.0F);

    // This message is never sent, so its own bounds of -1 and 2 must not replace the published -5
    // and 5. It is also why the test destroys it by hand.
    CMsgUFYSetMaxTraversingRangeMm* other = CMsgUFYSetMaxTraversingRangeMm::create(false, -1.0F, 2.0F, 3.0F);
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(*other);
    EXPECT_NE(xml.find("<MaxTraversingRangeMmLowerBound>-1.0"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<CurrentMaxTraversingRangeMmLowerBound>-5.0"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<CurrentMaxTraversingRangeMmUpperBound>5.0"), std::string::npos) << xml;

    // Reading a message sets the class-wide bounds from its Current ones.
    const std::size_t at = xml.find("<CurrentMaxTraversingRangeMmLowerBound>-5.0");
    ASSERT_NE(at, std::string::npos);
    // Only the leading part of the number is swapped, so further decimals in the text stay valid.
    // The upper bound is left at 5.0, which is why the last check still expects 5 beside the new
    // -7.5.
    xml.replace(at, std::string("<CurrentMaxTraversingRangeMmLowerBound>-5.0").size(),
        "<CurrentMaxTraversingRangeMmLowerBound>-7.5");
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    SERI::CXML2ObjStreamer in(&reader);
    in.streamObject(*other);
    EXPECT_TRUE(in.isGood());
    other->destroy();
    EXPECT_FLOAT_EQ(CMsgUFYSetMaxTraversingRangeMm::getCurrentLowerBound(), -7.5F);
    EXPECT_FLOAT_EQ(CMsgUFYSetMaxTraversingRangeMm::getCurrentUpperBound(), 5.0F);
}

TEST_F(UpperFeedMessages, TheLatestStateGivesStepsAndMm)
{
    // Without a kept state the getter gives an empty optional rather than 0, which would be a
    // valid position.
    EXPECT_FALSE(CMsgUFYWorkFeedStateChanged::getLastWorkFeedMm().has_value());
    CMsgUFYWorkFeedStateChanged::CMsgUFYWorkFeedStateChangedSender sender;
    sender.send(std::optional<std::int32_t>(3), std::optional<double>(0.75), -20, 20, -5.0F, 5.0F, 0, 0.0F);
    oxf::test::settle();
    EXPECT_EQ(CMsgUFYWorkFeedStateChanged::getLastWorkFeedSteps(), 3);
    EXPECT_EQ(CMsgUFYWorkFeedStateChanged::getLastWorkFeedMm(), 0.75);
}

} // namespace

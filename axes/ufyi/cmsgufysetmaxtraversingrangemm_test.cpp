#include "axes/ufyi/cmsgufysetmaxtraversingrangemm.h"

#include "axes/ufyi/cmsgufyworkfeedstatechanged.h"
#include "messaging/testing/msbitestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"

#include <gtest/gtest.h>

namespace {

using namespace UFYI;

class UpperFeedMessages : public MSBITest::WorkerFixture {
protected:
    void TearDown() override
    {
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

    CMsgUFYSetMaxTraversingRangeMm* other = CMsgUFYSetMaxTraversingRangeMm::create(false, -1.0F, 2.0F, 3.0F);
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(*other);
    other->destroy();
    EXPECT_NE(xml.find("<MaxTraversingRangeMmLowerBound>-1.0"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<CurrentMaxTraversingRangeMmLowerBound>-5.0"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<CurrentMaxTraversingRangeMmUpperBound>5.0"), std::string::npos) << xml;
}

TEST_F(UpperFeedMessages, TheLatestStateGivesStepsAndMm)
{
    EXPECT_FALSE(CMsgUFYWorkFeedStateChanged::getLastWorkFeedMm().has_value());
    CMsgUFYWorkFeedStateChanged::CMsgUFYWorkFeedStateChangedSender sender;
    sender.send(std::optional<std::int32_t>(3), std::optional<double>(0.75), -20, 20, -5.0F, 5.0F, 0, 0.0F);
    oxf::test::settle();
    EXPECT_EQ(CMsgUFYWorkFeedStateChanged::getLastWorkFeedSteps(), 3);
    EXPECT_EQ(CMsgUFYWorkFeedStateChanged::getLastWorkFeedMm(), 0.75);
}

} // namespace

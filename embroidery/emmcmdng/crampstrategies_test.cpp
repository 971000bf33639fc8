/*
 * Checks the ramps' stored names, the way a configuration survives being written to XML and read
 * back, and the move time worked out from steps, ramps and frequency. The round trip reads into a
 * second, fresh strategy, so the values can reach it only by way of the text.
 */
#include "embroidery/emmcmdng/crampstrategies.h"

#include "embroidery/emmcmd/cefsignalutility.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <class Strategy> std::string toXml(Strategy& strategy)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(strategy);
    // The flush comes before the return so that output still held by the writer is in the text.
    writer.flush();
    return text;
}

TEST(RampStrategyTest, EachRampIsStoredUnderItsOwnNameWithOneConfiguration)
{
    EMMCmdNG::CFastRampStrategy fast;
    EMMCmdNG::CSlowRampStrategy slow;
    EMMCmdNG::CExtMediumRampStrategy medium;
    EMMCmdNG::CExtSlowRampStrategy extSlow;
    EXPECT_STREQ(fast.getClassName(), "EMM_FastRampConfig");
    EXPECT_STREQ(slow.getClassName(), "EMM_SlowRampConfig");
    EXPECT_STREQ(medium.getClassName(), "EMM_MediumRampExtCmdConfig");
    EXPECT_STREQ(extSlow.getClassName(), "EMM_SlowRampExtCmdConfig");

    fast.getConfig().mMaxMoveFrequence = 8000.0;
    fast.getConfig().mReserveTime = 4.0;
    const std::string text = toXml(fast);
    EXPECT_NE(text.find("CEmmDriveSpeedConfig"), std::string::npos) << text;

    EMMCmdNG::CFastRampStrategy read;
    SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(read);
    EXPECT_DOUBLE_EQ(read.getConfig().mMaxMoveFrequence, 8000.0);
    EXPECT_DOUBLE_EQ(read.getConfig().mReserveTime, 4.0);
}

// With ramps longer than the move the travel term turns negative, so the result is 10 + 10 + 5 -
// 12 = 13 and is not held at 25.
TEST(RampStrategyTest, AMoveShorterThanBothRampsTakesLessThanTheFixedTimes)
{
    EMMCmdNG::CSlowRampStrategy slow;
    EMMCmd::IDriveSpeedStrategyConfig& c = slow.getConfig();
    c.mAccelerationRampSteps = 100;
    c.mDecelerationRampSteps = 100;
    c.mAccelerationRampTime = 10;
    c.mDecelerationRampTime = 10;
    c.mReserveTime = 5;
    c.mMaxMoveFrequence = 10000;
    EMMCmd::CEfSignalUtility utility;
    // 1 mm = 80 steps: (80 - 200) / 10000 s = -12 ms.
    EXPECT_EQ(slow.getMoveTime(1, utility), 13);
    EXPECT_LT(slow.getMoveTime(1, utility), 25);
    // 10 mm are 800 steps: (800 - 200) / 10000 s = 60 ms, and the 25 ms of fixed times make 85.
    EXPECT_EQ(slow.getMoveTime(10, utility), 85);
}

} // namespace

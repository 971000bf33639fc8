/*
 * Checks that the range channel keeps just the newest message and releases the one it replaces.
 */
#include "asl/asli/cmsgaslrange.h"

#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

namespace {

class StitchRegulatorRange : public MSBITest::WorkerFixture {
protected:
    void TearDown() override
    {
        ASLI::CMsgASLRange::channel().clearKeptMessage();
        WorkerFixture::TearDown();
    }
};

TEST_F(StitchRegulatorRange, TheLatestRangeIsKeptAndTheFirstGoesBack)
{
    using ASLI::CMsgASLRange;
    EXPECT_EQ(CMsgASLRange::getLastRange().get(), nullptr);
    const auto freeAtStart = CMsgASLRange::getPool()->getFreeCount();
    CMsgASLRange::CMsgASLRangeSender sender;
    sender.send(1000U, 3000U, 0.5F);
    sender.send(2000U, 4000U, 0.9F);
    oxf::test::settle();
    const auto last = CMsgASLRange::getLastRange();
    ASSERT_NE(last.get(), nullptr);
    EXPECT_EQ(last->getStitchLengthMin(), 2000U);
    EXPECT_EQ(last->getStitchLengthMax(), 4000U);
    EXPECT_FLOAT_EQ(last->getStitchLengthResolution(), 0.9F);
    // Two messages were sent but only one entry is missing: the second is held by the channel and
    // by last, while the first went back when it was replaced. With eight free at the start, seven
    // are left.
    EXPECT_EQ(CMsgASLRange::getPool()->getFreeCount(), freeAtStart - 1);
}

} // namespace

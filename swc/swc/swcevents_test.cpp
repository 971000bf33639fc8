/*
 * Checks the event table against fixed ids and pool sizes, then posts events to reactive objects
 * served by another thread. The posting test blocks that thread in one object's handler, so events
 * for a second object pile up and the single-pending rule shows. Opening the gate and settling
 * then lets the recorded order be compared.
 */
#include "swc/swc/swcevents.h"

#include "frame/testing/cosservicestestenvironment.h"
#include "oxf/OXFTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace SWC;

TEST(SwcEvents, IdsOfTheTable)
{
    std::vector<OMEventId> ids;
#define ZEL_ID(name, id, carries, single)                                                                              \
    ids.push_back(name::kId);                                                                                          \
    EXPECT_EQ(name::kPoolSize, 8U) << #name;
    ZEL_SWC_EVENTS(ZEL_ID)
#undef ZEL_ID
    ASSERT_EQ(ids.size(), 36U);
    for (OMEventId id : { 2201, 2203, 2204 })
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // 3201 to 3239 are 39 ids; without 3211 to 3215 and 3235 that leaves 33, and the three 22xx
    // ids make the 36 asserted above.
    for (OMEventId id = 3201; id <= 3239; ++id) {
        const bool listed = std::find(ids.begin(), ids.end(), id) != ids.end();
        EXPECT_EQ(listed, !(id >= 3211 && id <= 3215) && id != 3235) << id;
    }
    EXPECT_EQ(evSWCEnterServiceBalanceAdjustmentMode::kId, 3226);
    EXPECT_EQ(evSWCEnterVSRSewingMode::kId, 3209);
    EXPECT_EQ(evSWCEnterEditing::kId, 1);
    EXPECT_EQ(evSwcReleaseTieUpStitches::kId, 7);
    EXPECT_TRUE(evSwcReleaseTieUpStitches::kSingle);
    EXPECT_FALSE(evSWCStartSewing::kSingle);
}

class CCounter : public OMReactive {
public:
    OMTakeResult consumeEvent(OMEvent& event) override
    {
        seen.push_back(event.getId());
        return OMTakeResult::Consumed;
    }
    std::vector<OMEventId> seen;
};

class SwcEventPosting : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        // An instance that is already installed is kept.
        if (!OSSI::hasInstance())
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
        oxf::test::Fixture::SetUp();
    }
};

// Holds the chart's thread in its first event, so the posts after it stay
// pending until the test opens it.
class CGate : public OMReactive {
public:
    OMTakeResult consumeEvent(OMEvent&) override
    {
        // The test's thread sets the flag while this one polls it, hence the atomic.
        while (!open.load())
            std::this_thread::yield();
        return OMTakeResult::Consumed;
    }
    std::atomic<bool> open { false };
};

TEST_F(SwcEventPosting, ASingleEventIsQueuedOnceWhileThePreviousIsPending)
{
    CGate gate;
    CCounter chart;
    ASSERT_TRUE(postEvent<evSWCTerminate>(gate));
    EXPECT_TRUE(postEvent<evSWCStartFading>(chart));
    // The first post of this single event is still queued, so the second is refused, while
    // evSWCTerminate is not single and goes in twice.
    EXPECT_FALSE(postEvent<evSWCStartFading>(chart));
    EXPECT_TRUE(postEvent<evSWCTerminate>(chart));
    EXPECT_TRUE(postEvent<evSWCTerminate>(chart));
    EXPECT_TRUE(postEvent<evSwcReleaseRewind>(chart, 1, 2, 3));
    gate.open = true;
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(chart.seen, (std::vector<OMEventId> { 3201, 3220, 3220, 3231 }));
    // Once taken, the next one is posted again.
    EXPECT_TRUE(postEvent<evSWCStartFading>(chart));
    ASSERT_TRUE(oxf::test::settle());
    // Four events from the first round plus this one.
    EXPECT_EQ(chart.seen.size(), 5U);
}

} // namespace

#include "io/iopi/cstepperrampstrategydynamic.h"

#include "io/iopi/cstepperrampstrategydynamicsymetric.h"
#include "io/testing/iopitestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace IOPI;
using namespace IOPI::test;

using TSteps = std::vector<std::uint16_t>;

TSteps repeated(TSteps head, std::size_t count, std::uint16_t us, const TSteps& tail)
{
    head.insert(head.end(), count, us);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

std::int32_t sum(const TSteps& steps)
{
    std::int32_t total = 0;
    for (std::uint16_t us : steps)
        total += us;
    return total;
}

struct CRampCase {
    std::int32_t minTimeCount;
    std::int32_t steps;
    TSteps expected;
};

// Walks with and without a callback; both must count alike.
TSteps walk(const IStepperRampStrategy& strategy, std::int32_t n, CRampLog& log)
{
    std::int32_t steps = n;
    std::int32_t timeUs = 0;
    strategy.apply(steps, timeUs, &log);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(-timeUs, sum(log.steps));
    std::int32_t drySteps = n;
    std::int32_t dryTime = 0;
    strategy.apply(drySteps, dryTime, nullptr);
    EXPECT_EQ(drySteps, 0);
    EXPECT_EQ(dryTime, timeUs);
    return log.steps;
}

TEST(DynamicRamp, EachStepGoesToTheSlowerTable)
{
    COsServices os;
    const CRampCase cases[] = {
        { 0, 10, repeated({ 1000, 500, 300 }, 5, 200, { 600, 1000 }) },
        { 8, 10, repeated({ 1000, 500 }, 6, 200, { 600, 1000 }) },
        // Fewer steps than the tables hold.
        { 0, 3, { 1000, 600, 1000 } },
        { 0, 1, { 1000 } },
        // At most MinTimeCount steps: all at the slow end.
        { 8, 5, repeated({ 1000 }, 4, 1000, {}) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minTimeCount << " / " << c.steps);
        CStepperRampStrategyDynamic ramp;
        ramp.setRamps({ 1000, 500, 300 }, { 1000, 600, 200 }, c.minTimeCount);
        CRampLog log;
        EXPECT_EQ(walk(ramp, c.steps, log), c.expected);
    }
}

TEST(DynamicRamp, ALongMoveRunsAtTheMeetingPoint)
{
    COsServices os;
    CStepperRampStrategyDynamic ramp;
    ramp.setRamps({ 1000, 500, 300 }, { 1000, 600, 200 }, 0);
    std::int32_t steps = 1000000;
    std::int32_t timeUs = 0;
    ramp.apply(steps, timeUs, nullptr);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(timeUs, -(1000 + 500 + 300 + 600 + 1000 + (1000000 - 5) * 200));
}

TEST(SymmetricRamp, HoldsAtTheTopEntryReached)
{
    COsServices os;
    const CRampCase cases[] = {
        { 5, 4, { 900, 900, 900, 900 } },
        { 0, 10, repeated({ 900, 600, 300 }, 4, 300, { 300, 600, 900 }) },
        { 0, 5, { 900, 600, 600, 600, 900 } },
        { 0, 1, { 900 } },
        // m − 2 at the top at least.
        { 6, 8, repeated({ 900, 600 }, 4, 600, { 600, 900 }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minTimeCount << " / " << c.steps);
        CStepperRampStrategyDynamicSymetric ramp;
        ramp.setRamp({ 900, 600, 300 }, c.minTimeCount);
        CRampLog log;
        EXPECT_EQ(walk(ramp, c.steps, log), c.expected);
    }
}

TEST(SymmetricRamp, MiddleComesInBlocksOfTheRepeatLimitAndOneForTheRest)
{
    COsServices os;
    CStepperRampStrategyDynamicSymetric ramp;
    ramp.setRamp({ 900, 300 }, 0);
    CRampLog log;
    log.maxRepeat = 3;
    walk(ramp, 11, log);
    const std::vector<std::string> expected { "begin 1", "step 900", "step 300", "end", "begin 3", "step 300", "end",
        "begin 3", "step 300", "end", "begin 1", "step 300", "end", "begin 1", "step 300", "step 900", "end" };
    EXPECT_EQ(log.log, expected);

    // A limit of 0 makes no blocks: the middle is one block.
    CRampLog noLimit;
    noLimit.maxRepeat = 0;
    walk(ramp, 11, noLimit);
    EXPECT_EQ(noLimit.log[4], "begin 7");
}

TEST(DynamicRamps, RefuseEmptyTablesWithoutMoving)
{
    COsServices os;
    TCSI::CTestTraceController trace;
    CStepperRampStrategyDynamic dynamic;
    dynamic.setRamps({}, { 1000 }, 0);
    CStepperRampStrategyDynamicSymetric symmetric;
    for (const IStepperRampStrategy* ramp :
        { static_cast<const IStepperRampStrategy*>(&dynamic), static_cast<const IStepperRampStrategy*>(&symmetric) }) {
        std::int32_t steps = 4;
        std::int32_t timeUs = 0;
        ramp->apply(steps, timeUs, nullptr);
        EXPECT_EQ(steps, 4);
        EXPECT_EQ(timeUs, 0);
        EXPECT_EQ(trace.takeAssertions().size(), 1u);
    }
}

} // namespace

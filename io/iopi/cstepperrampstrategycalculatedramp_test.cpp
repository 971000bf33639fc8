#include "io/iopi/cstepperrampstrategycalculatedramp.h"

#include "io/iopi/cstepperrampstrategydelay.h"
#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/testing/iopitestsupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace IOPI;
using namespace IOPI::test;

struct CWalk {
    std::int32_t steps;
    std::int32_t timeUs;
    CRampLog log;
};

CWalk walk(const IStepperRampStrategy& strategy, std::int32_t steps, std::int32_t maxRepeat = 255)
{
    CWalk result { steps, 0, {} };
    result.log.maxRepeat = maxRepeat;
    strategy.apply(result.steps, result.timeUs, &result.log);
    return result;
}

CStepperRampStrategyRef makeRamp(std::uint16_t maxStepUs, std::uint16_t minStepUs)
{
    auto* ramp = new CStepperRampStrategyCalculatedRamp();
    ramp->setStepTimes(maxStepUs, minStepUs);
    return ramp;
}

struct CProfileCase {
    std::uint16_t maxStepUs;
    std::uint16_t minStepUs;
    std::int32_t steps;
    std::vector<std::uint16_t> expected;
};

class CalculatedRampProfile : public testing::TestWithParam<CProfileCase> {
protected:
    COsServices mOs;
};

TEST_P(CalculatedRampProfile, StepsAndTimeFollowTheFixedPointRamp)
{
    const CProfileCase& c = GetParam();
    CStepperRampStrategyRef ramp = makeRamp(c.maxStepUs, c.minStepUs);
    CWalk w = walk(*ramp, c.steps);
    EXPECT_EQ(w.log.steps, c.expected);
    EXPECT_EQ(w.steps, 0);
    EXPECT_EQ(-w.timeUs, std::accumulate(c.expected.begin(), c.expected.end(), 0));

    // Without a callback the counters come out the same.
    std::int32_t steps = c.steps;
    std::int32_t timeUs = 0;
    ramp->apply(steps, timeUs, nullptr);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(timeUs, w.timeUs);
}

std::vector<std::uint16_t> cruise(
    std::vector<std::uint16_t> head, std::size_t count, std::uint16_t us, const std::vector<std::uint16_t>& tail)
{
    head.insert(head.end(), count, us);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

INSTANTIATE_TEST_SUITE_P(Cases, CalculatedRampProfile,
    testing::Values(CProfileCase { 1000, 100, 1, { 1000 } }, CProfileCase { 1000, 100, 2, { 1000, 1000 } },
        CProfileCase { 1000, 100, 3, { 1000, 600, 1000 } },
        CProfileCase { 1000, 100, 8, { 1000, 600, 467, 395, 395, 467, 600, 1000 } },
        CProfileCase { 1000, 300, 20, cruise({ 1000, 600, 467, 395, 348, 315 }, 10, 300, { 300, 343, 441, 734 }) },
        // Top speed at the first update: the move still has its
        // steps and no more.
        CProfileCase { 1000, 700, 5, { 1000, 700, 700, 700, 700 } },
        CProfileCase { 1000, 1000, 3, { 1000, 1000, 1000 } }));

TEST(CalculatedRamp, EightStepsTakeTheirTimeAndTwentyCruiseInOneBlock)
{
    COsServices os;
    CWalk eight = walk(*makeRamp(1000, 100), 8);
    EXPECT_EQ(eight.timeUs, -4924);

    CWalk twenty = walk(*makeRamp(1000, 300), 20);
    EXPECT_EQ(twenty.timeUs, -7943);
    const std::vector<std::string> expected { "begin 1", "step 1000", "step 600", "step 467", "step 395", "step 348",
        "step 315", "end", "begin 10", "step 300", "end", "begin 1", "step 300", "step 343", "step 441", "step 734",
        "end" };
    EXPECT_EQ(twenty.log.log, expected);
}

TEST(CalculatedRamp, LongCruiseComesInBlocksOfTheRepeatLimit)
{
    COsServices os;
    CStepperRampStrategyRef ramp = makeRamp(1000, 300);
    for (std::int32_t limit : { 255, 7, 1, 0 }) {
        SCOPED_TRACE(limit);
        CWalk w = walk(*ramp, 2000, limit);
        EXPECT_EQ(w.steps, 0);
        EXPECT_EQ(w.log.steps.size(), 2000u);
        std::int32_t timeUs = 0;
        for (std::uint16_t us : w.log.steps)
            timeUs -= us;
        EXPECT_EQ(w.timeUs, timeUs);
        for (const std::string& entry : w.log.log) {
            if (entry.rfind("begin ", 0) == 0) {
                EXPECT_LE(std::stoi(entry.substr(6)), std::max(limit, 1)) << entry;
            }
        }
    }
}

TEST(CalculatedRamp, EveryInputEndsWithItsSteps)
{
    COsServices os;
    // Long ramps whose deceleration steps stay at the minimum, equal and
    // crossed limits, the widest step times.
    const struct {
        std::uint16_t maxStepUs;
        std::uint16_t minStepUs;
        std::int32_t steps;
    } cases[] = { { 65535, 1, 100000 }, { 2, 1, 5000 }, { 1, 1, 300 }, { 100, 1000, 7 }, { 65535, 65535, 9 },
        { 1, 65535, 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxStepUs << "/" << c.minStepUs << " over " << c.steps);
        CWalk w = walk(*makeRamp(c.maxStepUs, c.minStepUs), c.steps);
        EXPECT_EQ(w.steps, 0);
        EXPECT_EQ(w.log.steps.size(), static_cast<std::size_t>(c.steps));
    }
}

TEST(CalculatedRamp, NamedStrategiesRunAtBothEndsOfTheCruiseOnly)
{
    COsServices os;
    CStepperRampStrategyRoot root;
    auto* ramp = new CStepperRampStrategyCalculatedRamp();
    ramp->setStepTimes(1000, 300);
    ramp->setStrategyNames("Up", "Down");
    root.addChild(ramp);
    for (const char* name : { "Up", "Down" }) {
        auto* delay = new CStepperRampStrategyDelay();
        delay->setStrategyName(name);
        delay->setDelayUs(name[0] == 'U' ? 111 : 222);
        root.addChild(delay);
    }
    ramp->resolveReferences(root);
    ASSERT_TRUE(ramp->getAfterAcceleration());
    ASSERT_TRUE(ramp->getBeforeDeceleration());

    CWalk w = walk(*ramp, 20);
    const std::vector<std::string> expected { "begin 1", "step 1000", "step 600", "step 467", "step 395", "step 348",
        "step 315", "end", "begin 1", "delay 111", "end", "begin 10", "step 300", "end", "begin 1", "delay 222", "end",
        "begin 1", "step 300", "step 343", "step 441", "step 734", "end" };
    EXPECT_EQ(w.log.log, expected);
    // The named strategies run on counters of their own.
    EXPECT_EQ(w.timeUs, -7943);

    CWalk shortMove = walk(*ramp, 8);
    for (const std::string& entry : shortMove.log.log)
        EXPECT_EQ(entry.find("delay"), std::string::npos) << entry;
}

TEST(CalculatedRamp, NoStepsNoCalls)
{
    COsServices os;
    for (std::int32_t steps : { 0, -3 }) {
        CWalk w = walk(*makeRamp(1000, 100), steps);
        EXPECT_EQ(w.steps, steps);
        EXPECT_EQ(w.timeUs, 0);
        EXPECT_TRUE(w.log.log.empty());
    }
}

} // namespace

#include "io/iopi/cstepperrampstrategybestspeed.h"

#include "io/iopi/cstepperrampstrategyaslateaspossible.h"
#include "io/testing/iopitestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace IOPI;
using namespace IOPI::test;

// Children: 2 steps of 100 (200 µs), 2 steps of 300 (600 µs), 3 steps (never
// fits 2), 1 step (leaves one).
class BestSpeed : public testing::Test {
protected:
    void SetUp() override
    {
        for (auto* strategy : { &mFastest, &mSlowest }) {
            strategy->addChild(simpleRamp({ 5, 5, 5 }, "three"));
            strategy->addChild(simpleRamp({ 1 }, "one"));
            strategy->addChild(simpleRamp({ 300, 300 }, "slow"));
            strategy->addChild(simpleRamp({ 100, 100 }, "quick"));
        }
        mSlowest.setFastest(false);
    }

    // The step times the chosen child reports, and the time left.
    std::pair<std::vector<std::uint16_t>, std::int32_t> choose(
        const CStepperRampStrategyBestSpeed& strategy, std::int32_t timeUs)
    {
        CRampLog log;
        std::int32_t steps = 2;
        strategy.apply(steps, timeUs, &log);
        return { log.steps, timeUs };
    }

    COsServices mOs;
    CStepperRampStrategyBestSpeed mFastest;
    CStepperRampStrategyBestSpeed mSlowest;
};

TEST_F(BestSpeed, PicksAmongTheChildrenThatMoveEveryStep)
{
    using TChoice = std::pair<std::vector<std::uint16_t>, std::int32_t>;
    EXPECT_EQ(choose(mFastest, 1000), (TChoice { { 100, 100 }, 800 }));
    // The slowest that fits; else the least overrun.
    EXPECT_EQ(choose(mSlowest, 1000), (TChoice { { 300, 300 }, 400 }));
    EXPECT_EQ(choose(mSlowest, 500), (TChoice { { 100, 100 }, 300 }));
    EXPECT_EQ(choose(mSlowest, 100), (TChoice { { 100, 100 }, -100 }));
    EXPECT_EQ(choose(mFastest, 100), (TChoice { { 100, 100 }, -100 }));
    EXPECT_EQ(mFastest.getMinSteps(), 1);
}

TEST_F(BestSpeed, WithoutACandidateNothingMoves)
{
    CRampLog log;
    std::int32_t steps = 5;
    std::int32_t timeUs = 1000;
    mFastest.apply(steps, timeUs, &log);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(timeUs, 1000);
    EXPECT_TRUE(log.log.empty());
    EXPECT_EQ(CStepperRampStrategyBestSpeed().getMinSteps(), 0);
}

TEST(AsLateAsPossible, WaitsFirstWithTheTimeLeft)
{
    COsServices os;
    CStepperRampStrategyAsLateAsPossible late;
    late.addChild(simpleRamp({ 100, 100 }));

    CRampLog log;
    std::int32_t steps = 2;
    std::int32_t timeUs = 25000;
    late.apply(steps, timeUs, &log);
    const std::vector<std::string> expected { "begin 1", "delay 10000", "delay 10000", "delay 4800", "end", "begin 1",
        "step 100", "step 100", "end" };
    EXPECT_EQ(log.log, expected);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(timeUs, 0);

    steps = 2;
    timeUs = 25000;
    late.apply(steps, timeUs, nullptr);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(timeUs, 0);

    // No pause when the children overrun or leave steps.
    for (auto [n, budget, stepsLeft, timeLeft] : { std::tuple { 2, 150, 0, -50 }, std::tuple { 3, 1000, 1, 800 } }) {
        CRampLog plain;
        steps = n;
        timeUs = budget;
        late.apply(steps, timeUs, &plain);
        EXPECT_EQ(plain.log.front(), "begin 1");
        EXPECT_EQ(plain.log[1], "step 100");
        EXPECT_EQ(steps, stepsLeft);
        EXPECT_EQ(timeUs, timeLeft);
    }
}

} // namespace

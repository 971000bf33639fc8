#include "io/iopi/cstepperrampstrategyrepeatableramp.h"

#include "io/iopi/cstepperrampstrategyscale.h"
#include "io/testing/iopitestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace IOPI;
using namespace IOPI::test;

TEST(RepeatableRamp, RepeatsAsOftenAsTheStepsAllow)
{
    COsServices os;
    CStepperRampStrategyRepeatableRamp repeatable;
    repeatable.addChild(simpleRamp({ 100, 100, 100 }));
    for (std::int32_t limit : { 255, 2, 0 }) {
        SCOPED_TRACE(limit);
        CRampLog log;
        log.maxRepeat = limit;
        std::int32_t steps = 10;
        std::int32_t timeUs = 0;
        repeatable.apply(steps, timeUs, &log);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(timeUs, -900);
        EXPECT_EQ(log.steps, std::vector<std::uint16_t>(9, 100));
    }

    std::int32_t steps = 10;
    std::int32_t timeUs = 0;
    repeatable.apply(steps, timeUs, nullptr);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(timeUs, -900);

    CRampLog log;
    steps = 2;
    timeUs = 0;
    repeatable.apply(steps, timeUs, &log);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(log.log.empty());
}

TEST(RepeatableRamp, ChildrenThatMoveNothingRepeatNothing)
{
    COsServices os;
    CStepperRampStrategyRepeatableRamp repeatable;
    repeatable.addChild(simpleRamp({}));
    CRampLog log;
    std::int32_t steps = 10;
    std::int32_t timeUs = 0;
    repeatable.apply(steps, timeUs, &log);
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(timeUs, 0);
    EXPECT_TRUE(log.log.empty());
}

TEST(ScaleStrategy, ScalesEveryStepAndPause)
{
    COsServices os;
    CStepperRampStrategyScale scale;
    scale.setFactor(0.5);
    scale.setStrategy(simpleRamp({ 1000, 1001 }));
    CRampLog log;
    std::int32_t steps = 2;
    std::int32_t timeUs = 0;
    scale.apply(steps, timeUs, &log);
    EXPECT_EQ(log.steps, (std::vector<std::uint16_t> { 500, 500 }));
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(timeUs, -1000);

    // Without a callback the time is scaled as well.
    steps = 2;
    timeUs = 0;
    scale.apply(steps, timeUs, nullptr);
    EXPECT_EQ(timeUs, -1000);
    EXPECT_EQ(scale.getMinSteps(), 2);
}

TEST(ScaleStrategy, CountsEveryRepeatOfABlock)
{
    COsServices os;
    auto* repeatable = new CStepperRampStrategyRepeatableRamp();
    repeatable->addChild(simpleRamp({ 400 }));
    CStepperRampStrategyScale scale;
    scale.setFactor(0.25);
    scale.setStrategy(repeatable);
    CRampLog log;
    std::int32_t steps = 4;
    std::int32_t timeUs = 0;
    scale.apply(steps, timeUs, &log);
    EXPECT_EQ(log.log, (std::vector<std::string> { "begin 4", "step 100", "end" }));
    EXPECT_EQ(timeUs, -400);
}

TEST(ScaleStrategy, ABlockOfItsChildJoinsTheBlockAroundTheScale)
{
    COsServices os;
    auto* scale = new CStepperRampStrategyScale();
    scale->setFactor(0.5);
    scale->setStrategy(simpleRamp({ 400 }));
    CStepperRampStrategyRepeatableRamp repeatable;
    repeatable.addChild(scale);
    CRampLog log;
    std::int32_t steps = 3;
    std::int32_t timeUs = 0;
    repeatable.apply(steps, timeUs, &log);
    // The child's own block opens inside the repeat: it must not reach the
    // callback, or its end would cut the repeat short.
    EXPECT_EQ(log.log, (std::vector<std::string> { "begin 3", "step 200", "end" }));
    EXPECT_EQ(log.steps, (std::vector<std::uint16_t> { 200, 200, 200 }));
    EXPECT_EQ(timeUs, -600);
}

TEST(ScaleStrategy, WithoutAChildIsAMisuse)
{
    COsServices os;
    TCSI::CTestTraceController trace;
    CStepperRampStrategyScale scale;
    std::int32_t steps = 2;
    std::int32_t timeUs = 0;
    scale.apply(steps, timeUs, nullptr);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(scale.getMinSteps(), 0);
    EXPECT_EQ(trace.takeAssertions().size(), 2u);
    EXPECT_EQ(scale.getCurrentFactor(), 1.0);
    EXPECT_FALSE(scale.isReverseOrder());
}

} // namespace

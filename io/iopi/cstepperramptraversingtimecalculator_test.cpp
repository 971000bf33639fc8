#include "io/iopi/cstepperramptraversingtimecalculator.h"

#include "io/iopi/cstepperrampactualtimecalculator.h"
#include "io/iopi/cstepperrampstrategycalculatedramp.h"
#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/iopi/cstepperrampstrategysteprange.h"
#include "io/iopi/iopitrace.h"
#include "io/testing/iopitestsupport.h"
#include "trace/tcsi/ctracearea.h"

#include <gtest/gtest.h>

namespace {

using namespace IOPI;
using namespace IOPI::test;

CStepperRampStrategyRef calculatedRamp(std::uint16_t maxStepUs, std::uint16_t minStepUs)
{
    auto* ramp = new CStepperRampStrategyCalculatedRamp();
    ramp->setStepTimes(maxStepUs, minStepUs);
    return ramp;
}

TEST(TraversingTime, ExactAndWorstCaseTablesByStepCount)
{
    COsServices os;
    // Up to 2 steps 5000 µs each, above that 100 µs each.
    auto* range = new CStepperRampStrategyStepRange();
    range->setStepRange(2);
    range->setLower(calculatedRamp(5000, 5000));
    range->setUpper(calculatedRamp(100, 100));
    CStepperRampStrategyRef strategy(range);

    CStepperRampTraversingTimeCalculator calculator;
    calculator.calculate(strategy, -4);
    EXPECT_EQ(calculator.getSize(), 5u);
    const std::int32_t exact[] = { 0, 5000, 10000, 300, 400 };
    const std::int32_t worst[] = { 0, 5000, 10000, 10000, 10000 };
    for (std::int32_t steps = 0; steps <= 4; ++steps) {
        EXPECT_EQ(calculator.getExactTime(steps), exact[steps]) << steps;
        EXPECT_EQ(calculator.getExactTime(-steps), exact[steps]) << steps;
        EXPECT_EQ(calculator.getWorstCaseTime(steps), worst[steps]) << steps;
    }
    // The calculator lets its reference go.
    EXPECT_EQ(strategy->getRefCount(), 1);
}

TEST(TraversingTime, BeyondTheTableTracesAndAnswersTheLastEntry)
{
    COsServices os;
    TCSI::CTestTraceController trace;
    CStepperRampTraversingTimeCalculator calculator;
    calculator.calculate(calculatedRamp(1000, 100), 8);
    testing::internal::CaptureStdout();
    EXPECT_EQ(calculator.getWorstCaseTime(-12), 4924);
    EXPECT_EQ(calculator.getExactTime(9), 4924);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" More steps then calculated! Steps: 12 MaxSteps: 9"), std::string::npos) << out;
    EXPECT_NE(out.find(" More steps then calculated! Steps: 9 MaxSteps: 9"), std::string::npos) << out;
    EXPECT_TRUE(trace.takeAssertions().empty());

    // Without a strategy: an assertion and a table of the one entry 0.
    CStepperRampTraversingTimeCalculator none;
    none.calculate({}, 5);
    EXPECT_EQ(trace.takeAssertions().size(), 1u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(none.getExactTime(0), 0);
    testing::internal::GetCapturedStdout();
}

TEST(ActualTime, AddsTheFirstStepsOfAMove)
{
    COsServices os;
    CStepperRampStrategyRef ramp = calculatedRamp(1000, 300);
    // 1000 600 467 395 348 315, then the cruise at 300.
    EXPECT_EQ(ramp->getActualTime(20, 3), 2067);
    EXPECT_EQ(ramp->getActualTime(20, 10), 3125 + 4 * 300);
    EXPECT_EQ(ramp->getActualTime(20, 20), 7943);
    EXPECT_EQ(ramp->getActualTime(20, 0), 0);
    EXPECT_EQ(ramp->getActualTime(20, 21), 0xFFFF);

    CStepperRampActualTimeCalculator calculator;
    EXPECT_EQ(calculator.calculate(nullptr, 5, 3), 0);
    EXPECT_EQ(calculator.calculate(ramp.get(), 20, 3), 2067);
    EXPECT_EQ(calculator.getTimeLeft(), 7943);

    // The sum wraps at 16 bits.
    EXPECT_EQ(calculatedRamp(60000, 60000)->getActualTime(2, 2), static_cast<std::uint16_t>(120000));
}

TEST(ActualTime, TheRootAddsItsChildren)
{
    COsServices os;
    CStepperRampStrategyRoot root;
    root.addChild(simpleRamp({ 100, 200, 300 }));
    root.addChild(simpleRamp({ 1000, 2000, 3000 }));
    EXPECT_EQ(root.getActualTime(3, 2), 300 + 3000);
    // A limit of 0 stops after the first child.
    EXPECT_EQ(root.getActualTime(3, 0), 0);
    std::int32_t steps = 6;
    EXPECT_EQ(root.getTime(steps), 6600);
    EXPECT_EQ(steps, 0);
}

} // namespace

/*
 * Checks the tension mappings, their factory and the device unit range against small calibrations
 * that can be worked out by hand. The fixture publishes parameter values, the object under test
 * reads them, and the results are compared with exact step numbers. Where code sends change
 * requests or writes trace lines, the tests collect these with takeLog() and takeLines() and
 * compare their text and order. Several tests publish new values halfway, so their steps depend on
 * the order in which they stand.
 */
#include "thread/ttang1/ctension2stepper.h"

#include "parameters/pari/paramids.h"
#include "thread/testing/ttatestsupport.h"
#include "thread/ttang1/cdeviceunitrange.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using namespace TTANG1;
using TTANG1::test::TTexts;

class TensionMappingTest : public TTANG1::test::CTtaTest {
protected:
    // One offset for all three points shifts the service line in parallel, so its slopes equal
    // those of the factory line.
    void calibrated(std::int32_t low, std::int32_t high, std::int32_t highest, std::int32_t offset = 0)
    {
        publishInt(PARI::SRC_TTA_LOWER_TENSION_STEPS, low);
        publishInt(PARI::SRC_TTA_HIGHER_TENSION_STEPS, high);
        publishInt(PARI::SRC_TTA_HIGHEST_TENSION_STEPS, highest);
        publishInt(PARI::SRC_TTA_LOWER_TENSION_STEPS_OFFSET, offset);
        publishInt(PARI::SRC_TTA_HIGHER_TENSION_STEPS_OFFSET, offset);
        publishInt(PARI::SRC_TTA_HIGHEST_TENSION_STEPS_OFFSET, offset);
    }
    static std::int32_t steps(ITension2StepperPosition& mapping, double x, bool factory = false)
    {
        // The start value of -1 shows up in the comparison if a conversion fails without writing a
        // result.
        std::int32_t s = -1;
        EXPECT_TRUE(factory ? mapping.tensionToFactorySteps(x, s) : mapping.tensionToSteps(x, s));
        return s;
    }
    // Tensions 20, 60 and 90 stay fixed, so the break point alone decides which branch of
    // prepare() runs.
    static CTension2Stepper3Point threePoint(double breakPoint)
    {
        CTension2Stepper3Point m;
        m.mTensionLow = 20.0;
        m.mTensionHigh = 60.0;
        m.mTensionHighest = 90.0;
        m.mBreakPoint = breakPoint;
        m.mHighFactor = 2.0;
        return m;
    }
};

TEST_F(TensionMappingTest, ThreePointLinesMeetAtTheBreakAndTakeTheOffsets)
{
    CTension2Stepper3Point m = threePoint(60.0);
    EXPECT_FALSE(m.prepare()) << "nothing calibrated yet";
    calibrated(100, 300, 450, 10);
    ASSERT_TRUE(m.prepare());
    // 5 steps per unit below the break, (450 - 300) / 30 = 5 above.
    EXPECT_EQ(steps(m, 20.0, true), 100);
    EXPECT_EQ(steps(m, 60.0, true), 300);
    EXPECT_EQ(steps(m, 90.0, true), 450);
    // The service line is 5 * x + 10, so 20 gives 110 where the factory line gives 100.
    EXPECT_EQ(steps(m, 20.0), 110);
    EXPECT_EQ(steps(m, 40.1), 211) << "210.5 rounds up";
    std::int32_t offset = 0;
    EXPECT_TRUE(m.offsetToSteps(-3.0, offset));
    EXPECT_EQ(offset, -14) << "trunc(-15 + 0.5)";
    double tension = 0.0;
    // Both service lines have slope 5 and intercept 10, so each inverse gives (310 - 10) / 5 = 60.
    EXPECT_TRUE(m.stepsToTension(310, tension));
    EXPECT_DOUBLE_EQ(tension, 60.0);
}

TEST_F(TensionMappingTest, AMissingHighestStepDerivesTheSlopeFromTheHighFactor)
{
    calibrated(100, 300, 0);
    // Break at or above the higher point: the upper slope is k times the lower.
    CTension2Stepper3Point above = threePoint(60.0);
    ASSERT_TRUE(above.prepare());
    EXPECT_DOUBLE_EQ(above.mCF, 10.0);
    EXPECT_DOUBLE_EQ(above.mCS, 10.0);
    EXPECT_EQ(steps(above, 60.0), 300) << "the break point takes the lower line";
    // The upper line is 10 * x - 300, giving 310; the lower line would give 305 here.
    EXPECT_EQ(steps(above, 61.0), 310);
    // Break between the lower and the higher point: the lower one is divided.
    CTension2Stepper3Point between = threePoint(40.0);
    ASSERT_TRUE(between.prepare());
    EXPECT_DOUBLE_EQ(between.mCF, -10.0);
    EXPECT_DOUBLE_EQ(between.mAF, -5.0);
    EXPECT_DOUBLE_EQ(between.mAS, -5.0);
}

TEST_F(TensionMappingTest, TheNormSlopeIsNeverBelowTheCalibratedOne)
{
    calibrated(100, 300, 450);
    CTension2Stepper3Point unset = threePoint(60.0);
    ASSERT_TRUE(unset.prepare());
    // The field started at 0, so prepare() filled it with (450 - 300) / 30 = 5.
    EXPECT_DOUBLE_EQ(unset.mNormSlopeHigh, 5.0);
    std::int32_t norm = 0;
    EXPECT_TRUE(unset.offsetToNormSteps(2.0, norm));
    EXPECT_EQ(norm, 10);
    takeLines();

    CTension2Stepper3Point low = threePoint(60.0);
    low.mNormSlopeHigh = 2.0;
    ASSERT_TRUE(low.prepare());
    EXPECT_DOUBLE_EQ(low.mNormSlopeHigh, 5.0);
    // The text still names 2, because the line is composed before the norm slope is raised to 5.
    EXPECT_EQ(takeLines(), TTexts { "3 TTA Slope (5) from Calibration is higher than norm slope (2)" });
}

TEST_F(TensionMappingTest, OperatorMappingIsLimitedThenAdjusted)
{
    // The lower limits stay at 0, so the line rises 400 / 10 = 40 steps per configured unit.
    CTension2StepperOM m;
    m.mTensionMax = 10.0;
    m.mStepMax = 400;
    std::int32_t s = 0;
    EXPECT_FALSE(m.tensionToSteps(25.0, s)) << "no adjustment published";
    publishInt(PARI::ZEL_THREAD_TENSION_ADJUSTMENT, 5);
    struct Case {
        double x;
        std::int32_t steps;
        std::int32_t offset;
    };
    // 25 tenths are 2.5 units or 100 steps, plus 5. 200 is limited to 10 units and -30 to 0 before
    // the adjustment, so 405 may exceed the configured 400. The offset column leaves the 5 out.
    for (const Case c : { Case { 25.0, 105, 100 }, Case { 200.0, 405, 400 }, Case { -30.0, 5, 0 } }) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(steps(m, c.x), c.steps);
        EXPECT_TRUE(m.offsetToSteps(c.x, s));
        EXPECT_EQ(s, c.offset);
    }
    double tension = 0.0;
    // (105 - 5) / 40 = 2.5, in configured units.
    EXPECT_TRUE(m.stepsToTension(105, tension));
    EXPECT_DOUBLE_EQ(tension, 2.5);
    // An adjustment from outside at the ends of the 32-bit range.
    publishInt(PARI::ZEL_THREAD_TENSION_ADJUSTMENT, std::numeric_limits<std::int32_t>::max());
    // 400 plus the largest value saturates instead of wrapping to a negative position.
    EXPECT_EQ(steps(m, 200.0), std::numeric_limits<std::int32_t>::max());
    publishInt(PARI::ZEL_THREAD_TENSION_ADJUSTMENT, std::numeric_limits<std::int32_t>::min());
    // Subtracting the smallest value leaves the 32-bit range; the double result is limited to 400
    // steps, hence tension 10.
    EXPECT_TRUE(m.stepsToTension(105, tension));
    EXPECT_DOUBLE_EQ(tension, 10.0);
}

TEST_F(TensionMappingTest, LinearBendFallsBackToTheFactoryStepsWhenTheCalibrationIsUseless)
{
    // Logs the change requests for the three parameters that the fallback writes.
    const auto requests = makeOnThread<TTANG1::test::CLoggedParameters<PARI::CMsgPARChangeParameter>>(mLog,
        std::vector<std::int32_t> { PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, PARI::SRC_TTA_LOWER_TENSION_STEPS,
            PARI::SRC_TTA_HIGHER_TENSION_STEPS },
        &TTANG1::test::requestText);
    CTension2StepperLinearBend m;
    m.mTensionLow = 0.0;
    m.mTensionHigh = 100.0;
    m.mTurningPoint = 50.0;
    m.mHighFactor = 2.0;
    publishBool(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, true);
    // Equal calibrated steps; the factory values are in the Default layer.
    onThread([] {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        for (auto [id, factory] : { std::pair { PARI::SRC_TTA_LOWER_TENSION_STEPS, 0 },
                 std::pair { PARI::SRC_TTA_HIGHER_TENSION_STEPS, 150 } }) {
            // The factory value goes in at construction and 200 lies over it in the user layer.
            // Both parameters therefore read 200, which triggers the fallback, while the defaults
            // 0 and 150 remain available.
            PARI::CParameterPtr p(new PARI::CParameter(id, new PARI::CVariant(factory)));
            p->setUserValue(new PARI::CVariant(200));
            sender.send(p);
        }
    });
    // D = 150 over (100 - 50) * 2 + 50: 1 step per unit below the turn.
    EXPECT_EQ(steps(m, 40.0), 40);
    // The done flag is withdrawn before the two step values are requested, in the order
    // resetToFactory() sends them.
    EXPECT_EQ(takeLog(), (TTexts { "request 429 0", "request 427 0", "request 428 150" }));
    // Once the owners took the factory values the calibration is used again.
    publishBool(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, false);
    publishInt(PARI::SRC_TTA_LOWER_TENSION_STEPS, 0);
    publishInt(PARI::SRC_TTA_HIGHER_TENSION_STEPS, 150);
    // Above the turn the line is 2 * x - 50, as both parts give 50 steps at tension 50; 60 gives
    // 70.
    EXPECT_EQ(steps(m, 60.0), 70);
    double tension = 0.0;
    EXPECT_TRUE(m.stepsToTension(70, tension));
    EXPECT_DOUBLE_EQ(tension, 60.0);
    // Steps 0 and 150 differ, so no fallback ran and nothing was requested.
    EXPECT_EQ(takeLog(), TTexts {});
}

TEST_F(TensionMappingTest, ACalibratedRangeBeyondTheConfiguredOneIsPulledBackOnce)
{
    const auto requests = makeOnThread<TTANG1::test::CLoggedParameters<PARI::CMsgPARChangeParameter>>(mLog,
        std::vector<std::int32_t> { PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN },
        &TTANG1::test::requestText);
    CDeviceUnitRange range;
    range.mMax = 400;
    std::int32_t value = 500;
    // clamp() returns false when it had to change the value and true when the value already
    // fitted.
    EXPECT_FALSE(range.clamp(value));
    EXPECT_EQ(value, 400);
    value = 200;
    EXPECT_TRUE(range.clamp(value));

    publishBool(PARI::SRC_TTA_DEVICE_UNIT_RANGE_CALIBRATION_DONE, true);
    publishInt(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, 420);
    publishInt(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, 30);
    // The calibrated 420 exceeds the configured 400. It is read twice on purpose: the log below
    // must hold a single request.
    EXPECT_EQ(range.getMax(), 400);
    EXPECT_EQ(range.getMax(), 400);
    EXPECT_EQ(range.getMin(), 30) << "a calibrated minimum inside the range is taken";
    EXPECT_EQ(takeLog(), TTexts { "request 376 400" });
    publishInt(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, 380);
    EXPECT_EQ(range.getMax(), 380);
    // The span stays at the configured 400 although the calibrated maximum is now 380 and the
    // minimum 30.
    EXPECT_EQ(range.getSpan(), 400);
    // A minimum past the configured maximum is asked back to the minimum.
    publishInt(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, 450);
    // Two reads again, with one request and one trace line expected for them.
    EXPECT_EQ(range.getMin(), 0);
    EXPECT_EQ(range.getMin(), 0);
    EXPECT_EQ(takeLog(), TTexts { "request 375 0" });
    EXPECT_EQ(takeLines(), TTexts { "2 SRC_TTA_DEVICE_UNIT_RANGE_MIN 450 lies outside the range 0..400: 0 taken" });
}

TEST_F(TensionMappingTest, TheFactoryKnowsTheThreeMappings)
{
    for (const char* name : { "Tension2StepperLinearBend", "Tension2StepperOM", "Tension2Stepper3Point" }) {
        // create() hands over ownership, so the pointer goes straight into a unique_ptr.
        std::unique_ptr<SERI::IComplexType> made(CTension2StepperFactory::getInstance().create(name));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName(), name);
    }
    // The name comes from a stored configuration: no object, and no assertion.
    EXPECT_EQ(CTension2StepperFactory::getInstance().create("Tension2StepperNone"), nullptr);
    EXPECT_TRUE(takeAssertions().empty());
}

} // namespace

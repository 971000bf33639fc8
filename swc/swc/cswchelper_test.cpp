/*
 * Pins down the numeric and list rules of CSWCHelper by calling its static functions directly. The
 * first fixture builds float parameters and counts the assertions the helper raises, so bad input
 * is judged by that count as well as by the result. The tests on plain strings and numbers need no
 * fixture. The last fixture publishes parameters and lets the messages settle before the helper
 * reads them, so its checks depend on the order of the publish calls.
 */
#include "swc/swc/cswchelper.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/testing/paritestsupport.h"

#include <gtest/gtest.h>
#include <utility>
#include <limits>
#include <cmath>

namespace {

using SWC::CSWCHelper;

class SwcHelper : public PARI::test::CPariTest {
protected:
    // The arguments go in as value, minimum, maximum; the value lands on the default layer, where
    // the first test reads it back.
    static PARI::CParameterPtr floatParameter(float value, float minimum, float maximum)
    {
        return PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_SCALE_X, new PARI::CVariant(value), new PARI::CVariant(minimum), new PARI::CVariant(maximum)));
    }
};

TEST_F(SwcHelper, FitsValuesAndLimitsToTheResolution)
{
    // With a step of 0.5, 1.26 is 2.52 steps and goes to 3, giving 1.5, while 0.74 is 1.48 steps
    // and goes to 1, giving 0.5. The limits round the same way, so -1.26 becomes -1.5 and the
    // minimum moves outwards.
    PARI::CParameterPtr parameter = floatParameter(1.26F, -1.26F, 2.0F);
    parameter->setUserFloat(0.74F);
    CSWCHelper::fitToResolution(parameter, 0.5);
    EXPECT_FLOAT_EQ(parameter->getValue(PARI::LAYER_DEFAULT, false)->getFloat(), 1.5F);
    EXPECT_FLOAT_EQ(parameter->getValue(PARI::LAYER_USER, false)->getFloat(), 0.5F);
    EXPECT_FLOAT_EQ(parameter->getMinValue()->getFloat(), -1.5F);
    EXPECT_FLOAT_EQ(parameter->getMaxValue()->getFloat(), 2.0F);
    EXPECT_EQ(assertions(), 0U);

    // A step of zero gives no grid; the helper answers it with one assertion.
    CSWCHelper::fitToResolution(parameter, 0.0);
    EXPECT_EQ(assertions(), 1U);
}

// The dynamic limits always come from the static ones, whatever dynamic
// limits the parameter held before.
TEST_F(SwcHelper, FittingTakesTheStaticLimits)
{
    PARI::CParameterPtr parameter = floatParameter(1.0F, -1.26F, 2.0F);
    // This minimum has to be ignored: -0.3 would be fitted to -0.5, whereas the static -1.26 gives
    // -1.5.
    parameter->setDynamicMinValue(new PARI::CVariant(-0.3F));
    CSWCHelper::fitToResolution(parameter, 0.5);
    EXPECT_FLOAT_EQ(parameter->getMinValue()->getFloat(), -1.5F);
    // -1.26 is 6.3 steps of 0.2, hence -1.2. The -1.5 left by the first fit is 7.5 steps and could
    // not end there.
    CSWCHelper::fitToResolution(parameter, 0.2);
    EXPECT_FLOAT_EQ(parameter->getMinValue()->getFloat(), -1.2F) << "not -1.5 rounded again";
    EXPECT_FLOAT_EQ(parameter->getMaxValue()->getFloat(), 2.0F);
    EXPECT_FLOAT_EQ(parameter->getStaticMinValue()->getFloat(), -1.26F);
    EXPECT_EQ(assertions(), 0U);
}

TEST_F(SwcHelper, ResolutionOfAnAxis)
{
    // The span of the positions over the span of the steps: 9.0 / 50 = 0.18.
    EXPECT_DOUBLE_EQ(CSWCHelper::getResolutionOfAxis(-4.5F, 4.5F, -25, 25, PARI::SEW_X_AXIS_RESOLUTION), 0.18);
    EXPECT_FALSE(traced("invalid Ranges"));
    // Equal step limits would make the divisor zero, so -1 to 1 is used instead and 9.0 / 2 gives
    // 4.5.
    EXPECT_DOUBLE_EQ(CSWCHelper::getResolutionOfAxis(-4.5F, 4.5F, 7, 7, PARI::SEW_Y_AXIS_RESOLUTION), 4.5);
    EXPECT_TRUE(
        traced(" invalid Ranges ParamId: SEW_Y_AXIS_RESOLUTION MinSteps = 7 MaxSteps = 7  --> forced to -1, 1"));
}

TEST_F(SwcHelper, IncrementStaysWithinTheRange)
{
    // 0.9 + 0.3 = 1.2 is cut to the maximum 1.0, and 0.2 - 0.5 = -0.3 is raised to the minimum
    // 0.0. The limits that count are those of the value, not the -10 to 10 of the increment.
    struct {
        float value, minimum, maximum, increment, expected;
    } const cases[] = {
        { 0.9F, 0.0F, 1.0F, 0.3F, 1.0F },
        { 0.2F, 0.0F, 1.0F, -0.5F, 0.0F },
        { 0.2F, 0.0F, 1.0F, 0.5F, 0.7F },
    };
    for (const auto& c : cases) {
        PARI::CParameterPtr out;
        CSWCHelper::applyIncrement(
            out, floatParameter(c.value, c.minimum, c.maximum), floatParameter(c.increment, -10.0F, 10.0F));
        ASSERT_FALSE(out.isNull());
        EXPECT_FLOAT_EQ(out->getValue(PARI::LAYER_TEMP)->getFloat(), c.expected) << c.value << " + " << c.increment;
    }

    // Here the increment has another id than the value. The output starts out holding a parameter,
    // so the check can tell a cleared result from one that was never written.
    PARI::CParameterPtr out = floatParameter(0.0F, 0.0F, 1.0F);
    CSWCHelper::applyIncrement(out, floatParameter(0.5F, 0.0F, 1.0F),
        PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SCALE_Y, new PARI::CVariant(0.1F))));
    EXPECT_TRUE(out.isNull());
    EXPECT_EQ(assertions(), 1U);
}

TEST(SwcHelperLists, EntriesKeptRemovedAndIntersected)
{
    std::string out;
    CSWCHelper::keepEntriesContaining("D", "2D,3,4D", out);
    EXPECT_EQ(out, "2D,4D");
    CSWCHelper::keepEntriesContaining("D", "1,3", out);
    EXPECT_EQ(out, "");
    // A trailing comma adds no empty entry to the result.
    CSWCHelper::keepEntriesContaining("D", "2D,", out);
    EXPECT_EQ(out, "2D");

    EXPECT_TRUE(CSWCHelper::removeEntriesContaining("D", "2D,3,4D", out));
    EXPECT_EQ(out, "3");
    // When every entry matches, the last one stays in the output and the return value is false. An
    // empty input also returns false, but leaves the output empty.
    EXPECT_FALSE(CSWCHelper::removeEntriesContaining("D", "1D,2D", out));
    EXPECT_EQ(out, "2D");
    EXPECT_FALSE(CSWCHelper::removeEntriesContaining("D", "", out));
    EXPECT_EQ(out, "");

    // Blanks around an entry are dropped, but upper and lower case differ: 3a does not match 3A.
    std::string list = "1, 3A ,5";
    CSWCHelper::intersectLists(list, "3A,5,9", out);
    EXPECT_EQ(out, "3A,5");
    CSWCHelper::intersectLists(list, "3a", out);
    EXPECT_EQ(out, "");
    // Input and output may be the same string. The result keeps the duplicates of the second list:
    // 5 stands once in the first list and twice in the result.
    CSWCHelper::intersectLists(list, "5,5", list);
    EXPECT_EQ(list, "5,5");

    // This is a substring search and not a match of whole entries, so 3A is found inside 13A.
    EXPECT_TRUE(CSWCHelper::containsText("3A", "13A,20"));
    EXPECT_TRUE(CSWCHelper::containsText("", "x"));
    EXPECT_FALSE(CSWCHelper::containsText("3A", "3"));

    // Without a parameter, the output is replaced only when the last argument is true, and then by
    // the combination default; otherwise its old text stays.
    out = "kept";
    CSWCHelper::intersectParameterListOrDefault(out, PARI::CParameterPtr(), "3A", "single", "combination", false);
    EXPECT_EQ(out, "kept");
    CSWCHelper::intersectParameterListOrDefault(out, PARI::CParameterPtr(), "3A", "single", "combination", true);
    EXPECT_EQ(out, "combination");
}

TEST(SwcHelperNumbers, RoundingAndDistances)
{
    EXPECT_EQ(CSWCHelper::roundHalfAwayFromZero(2.5), 3);
    EXPECT_EQ(CSWCHelper::roundHalfAwayFromZero(-2.5), -3);
    EXPECT_DOUBLE_EQ(CSWCHelper::getHypotenuse(-3.0, 4.0), 5.0);
    // Whole turns come off only above 360, so 360 stays, 720 ends at 360 rather than 0, and -5
    // passes through. The last pair is 1025 turns plus 10 degrees. Infinity has no remainder and
    // yields NaN.
    for (const auto& [angle, reduced] : { std::pair { 370.0, 10.0 }, std::pair { 360.0, 360.0 },
             std::pair { 720.0, 360.0 }, std::pair { -5.0, -5.0 }, std::pair { 370.0 + 360.0 * 1024.0, 10.0 } })
        EXPECT_DOUBLE_EQ(CSWCHelper::reduceTo360(angle), reduced) << angle;
    EXPECT_TRUE(std::isnan(CSWCHelper::reduceTo360(std::numeric_limits<double>::infinity())));
    EXPECT_EQ(CSWCHelper::getProcessor(), nullptr);
    EXPECT_EQ(CSWCHelper::getCurrentPatternIndex(), -1);
    EXPECT_FALSE(CSWCHelper::hasCurrentAction());
}

TEST_F(SwcHelper, CombinationValuesWithoutContributingPatterns)
{
    PARI::CParameterPtr scale = floatParameter(0.7F, 0.5F, 2.0F);
    CSWCHelper::getCombinationScaleRange(scale);
    EXPECT_FLOAT_EQ(scale->getMinValue()->getFloat(), 0.0F);
    EXPECT_FLOAT_EQ(scale->getMaxValue()->getFloat(), 1000.0F);
    EXPECT_FLOAT_EQ(scale->getValue(PARI::LAYER_TEMP)->getFloat(), 0.0F);

    // Here the lack of a pattern shows as -1 on the default layer and as no maximum at all, so a
    // caller must test the maximum's pointer before reading it.
    PARI::CParameterPtr maximum = floatParameter(0.7F, 0.5F, 2.0F);
    CSWCHelper::getCombinationMaximum(maximum);
    EXPECT_FLOAT_EQ(maximum->getValue(PARI::LAYER_DEFAULT)->getFloat(), -1.0F);
    EXPECT_EQ(maximum->getMaxValue(), nullptr);

    // The pressure returned is 0.5 although the parameter holds 0.7, and the handle must still
    // point at the same object afterwards.
    PARI::CParameterPtr untouched = floatParameter(0.7F, 0.5F, 2.0F);
    PARI::CParameter* before = untouched.get();
    EXPECT_FLOAT_EQ(CSWCHelper::getEffectivePresserFootPressure(untouched), 0.5F);
    EXPECT_EQ(untouched.get(), before);
    EXPECT_EQ(assertions(), 0U);
}

class SwcHelperPublished : public MSBITest::WorkerFixture {
protected:
    // Published values outlive a single test; without the reset, a foot published here would still
    // be seen by the next one.
    void TearDown() override
    {
        PARI::resetLatestValues();
        WorkerFixture::TearDown();
    }
    void publish(PARI::PARAM_ID id, PARI::CVariant* value)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        // Has to come after the send, so that the checks that follow see the new value.
        oxf::test::settle();
    }
};

TEST_F(SwcHelperPublished, PresserFootAndScalingTests)
{
    EXPECT_FALSE(CSWCHelper::isNonFamilyPresserFoot());
    EXPECT_FALSE(CSWCHelper::isScalingRestrictionIgnored());
    publish(PARI::ZEL_PRESSER_FOOT_NAME, new PARI::CVariant("3A"));
    EXPECT_TRUE(CSWCHelper::isNonFamilyPresserFoot());
    publish(PARI::ZEL_PRESSER_FOOT_NAME, new PARI::CVariant("FAMILY 3"));
    EXPECT_FALSE(CSWCHelper::isNonFamilyPresserFoot());
    publish(PARI::SEW_IGNORE_SCALING_RESTRICTION, new PARI::CVariant(true));
    EXPECT_TRUE(CSWCHelper::isScalingRestrictionIgnored());
    EXPECT_FALSE(CSWCHelper::isLmsPresserFootPossible());
    EXPECT_FALSE(CSWCHelper::isStraightStitchPattern());
    // An empty length-measurement foot is found in any list, even none.
    publish(PARI::SEW_PRESSER_FOOT_LMS_NAME, new PARI::CVariant(""));
    EXPECT_TRUE(CSWCHelper::isLmsPresserFootPossible());
    // One that is no text reads as the default foot, which no list holds here.
    publish(PARI::SEW_PRESSER_FOOT_LMS_NAME, new PARI::CVariant(7));
    EXPECT_FALSE(CSWCHelper::isLmsPresserFootPossible());
}

} // namespace

/*
 * Drives a combination element through its properties, control links and child patterns, and reads
 * the outcome from recorded reports, recording notifiers and the layers of the linked parameters.
 * The fixture gives each test a fresh combination on the shared factory, and the table-driven
 * tests replace it per row so that links and properties of one row cannot leak into the next.
 * Reports belong to the factory and outlive a combination, so they are cleared by hand wherever a
 * later check counts them. Tests of geometry and preparation build a separate tree from a factory
 * that makes real patterns.
 */
#include "usp/usp/ccombination.h"

#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "usp/testing/celementtest.h"
#include "usp/usp/caction.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/usptexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP {
namespace {

    using test::CTreeElement;

    // Records the state-output values the combination hands over.
    class CRemainderNotifier : public test::CRecordingNotifier {
    public:
        // The value is read from Temp at the moment of the call, so the list holds what the
        // combination had computed when it handed the parameter over, not what the parameter holds
        // later. True tells the caller that the value was taken.
        bool setStateOutputValue(
            PARI::CParameter* parameter, bool, bool, std::int32_t, std::int32_t, std::int32_t) override
        {
            values.push_back(parameter->getValue(PARI::LAYER_TEMP, true)->getInt());
            return true;
        }
        // Kept apart from the values, so a test can require both the handing over and the
        // announcement, each exactly once.
        void notifyStateOutputValue(PARI::PARAM_ID id) override { announced.push_back(id); }

        std::vector<std::int32_t> values;
        std::vector<PARI::PARAM_ID> announced;
    };

    class CombinationTest : public test::CElementTest {
    protected:
        void SetUp() override
        {
            CElementTest::SetUp();
            // The base set-up runs first; the combination is then built on the fixture's factory.
            combination = MMU::CRcPtr<CCombination>(new CCombination(&factory));
        }
        void TearDown() override
        {
            // The reverse of the set-up: the combination is let go before the base fixture tears
            // down what it was built on.
            combination.reset();
            CElementTest::TearDown();
        }

        // Adds a pattern whose given flags are all present and true; a flag left out is absent
        // rather than false. The returned pointer lets a test add further properties once the
        // pattern is in the tree.
        CTreeElement* addPattern(std::initializer_list<PARI::PARAM_ID> flags, const char* title = "p")
        {
            CTreeElement* pattern = make(2);
            pattern->title = title;
            for (PARI::PARAM_ID id : flags)
                pattern->addPropertyParameter(boolParameter(id, true).get());
            combination->addChild(pattern);
            return pattern;
        }

        // Hands over a map holding this single link, with the mode present in both cases, as true
        // or as false.
        void combinationMode(bool on)
        {
            AElement::TLinkMap links;
            links[PARI::SEW_MODE_IS_COMBINATION] = link(boolParameter(PARI::SEW_MODE_IS_COMBINATION, on));
            combination->setControlLinkMap(links);
        }

        // Keeps the order of reporting and leaves out other kinds. Comparing the result with a
        // one-element list therefore also proves that nothing else of that kind was reported.
        std::vector<std::int32_t> codes(char kind) const
        {
            std::vector<std::int32_t> out;
            for (const auto& report : reports()) {
                if (report.kind == kind)
                    out.push_back(report.code);
            }
            return out;
        }

        MMU::CRcPtr<CCombination> combination;
    };

    // The check fails both times, but only outside combination mode does it say why. A false
    // result therefore does not imply that an error was reported.
    TEST_F(CombinationTest, WithoutPatternsTheCheckFailsWithError11OutsideCombinationMode)
    {
        EXPECT_FALSE(combination->checkValues());
        EXPECT_EQ(codes('E'), std::vector<std::int32_t> { 11 });
        // Reports pile up across calls; without this the error 11 of the first check would still
        // be found after the second.
        factory.errors.reports.clear();
        combinationMode(true);
        EXPECT_FALSE(combination->checkValues());
        EXPECT_TRUE(codes('E').empty());
        // The machine's map answers the combination's look-ups.
        EXPECT_TRUE(combination->getControlLink(PARI::SEW_MODE_IS_COMBINATION));
        PARI::CParamIdKeySet ids;
        combination->getControlLinkIds(ids);
        EXPECT_TRUE(ids.contains(PARI::SEW_MODE_IS_COMBINATION));
    }

    // One tree is checked twice. The pattern carries no flag that would serve the length control,
    // which by itself is worth a report of code 5 but leaves the result true; switching
    // combination mode on turns the same property into error 29 and a failure.
    TEST_F(CombinationTest, LengthControlWithoutPatternModesWarnsButKeepsTheResult)
    {
        addPattern({});
        combination->addPropertyParameter(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 2).get());
        EXPECT_TRUE(combination->checkValues());
        // Counts reports of every kind, so an additional error or warning would fail here. It is
        // an ASSERT because the next lines index the first entry.
        ASSERT_EQ(reports().size(), 1U);
        EXPECT_EQ(reports()[0].code, 5);
        EXPECT_EQ(reports()[0].id, PARI::SEW_LENGTH_CONTROL_MODE);
        // A search from the back limited to position 0 is a prefix test; the list of properties
        // that follows in the text is left open.
        EXPECT_EQ(reports()[0].text.rfind("\r\nThis property needs one of them: ", 0), 0U);
        // In combination mode a length-control mode is inconsistent.
        factory.errors.reports.clear();
        combinationMode(true);
        EXPECT_FALSE(combination->checkValues());
        EXPECT_EQ(codes('E'), std::vector<std::int32_t> { 29 });
    }

    // Looks for the one flag that competes with the pattern's chosen length control. Tapering
    // excuses the manual flag beside the millimetre counter (first row against second) but not
    // beside LMS (third row). In the last row the stitch counter meets two competitors and only
    // the millimetre counter is named, so at most one rival is reported per pattern here.
    TEST_F(CombinationTest, RivalLengthControlsOfAPattern)
    {
        const struct {
            std::vector<PARI::PARAM_ID> flags;
            // An id of -1 marks a row in which no rival may be reported.
            PARI::PARAM_ID rival;
        } cases[] = {
            { { PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE, PARI::SEW_TAPERING_IS_ACTIVE }, -1 },
            { { PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE }, PARI::SEW_MANUAL_IS_ACTIVE },
            { { PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE, PARI::SEW_TAPERING_IS_ACTIVE },
                PARI::SEW_MANUAL_IS_ACTIVE },
            { { PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE },
                PARI::SEW_MM_COUNTER_IS_ACTIVE },
        };
        for (const auto& c : cases) {
            // A new combination drops the pattern and the flags of the row before; the reports
            // have to be cleared separately because the factory keeps them.
            combination = MMU::CRcPtr<CCombination>(new CCombination(&factory));
            factory.errors.reports.clear();
            combination->addPropertyParameter(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 2).get());
            CTreeElement* pattern = addPattern({}, "zig");
            for (PARI::PARAM_ID id : c.flags)
                pattern->addPropertyParameter(boolParameter(id, true).get());
            // Rivals are reported without failing the check, so the result stays true in every
            // row.
            EXPECT_TRUE(combination->checkValues());
            std::vector<PARI::PARAM_ID> rivals;
            for (const auto& report : reports()) {
                // Other codes may appear beside 18 and are ignored on purpose. The text is checked
                // for the title given above, since the id alone would not tell which pattern is
                // meant.
                if (report.code == 18) {
                    rivals.push_back(report.id);
                    EXPECT_NE(report.text.find("In pattern <zig> property <"), std::string::npos);
                }
            }
            EXPECT_EQ(rivals, c.rival == -1 ? std::vector<PARI::PARAM_ID> {} : std::vector<PARI::PARAM_ID> { c.rival })
                << c.flags.size();
        }
    }

    // The remainder moves by the same amount as the repeat count and stops at zero. From 3 to 5
    // with 2 left gives 2 + 2 = 4, from 5 to 2 with 4 left gives 4 - 3 = 1, and from 3 to 0 with 2
    // left would give -1 and becomes 0. A remainder already at 0 rises again: 3 to 4 gives 1.
    TEST_F(CombinationTest, RepeatCountChangesCarryTheRemainderOver)
    {
        const struct {
            std::int32_t from;
            std::int32_t to;
            std::int32_t remainder;
            std::int32_t expected;
        } cases[] = { { 3, 5, 2, 4 }, { 5, 2, 4, 1 }, { 3, 0, 2, 0 }, { 3, 4, 0, 1 }, { 2, 6, 2, 6 } };
        for (const auto& c : cases) {
            combination = MMU::CRcPtr<CCombination>(new CCombination(&factory));
            CRemainderNotifier notifier;
            combination->setParameterNotifier(&notifier);
            combination->addPropertyParameter(intParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, c.from, 0, 9).get());
            const PARI::CParameterPtr count = combination->getProperty(PARI::SEW_COMBINATION_REPEAT_COUNT);
            ASSERT_TRUE(combination->linkRepeat());
            const PARI::CParameterPtr remainder
                = combination->getStateOutputParameter(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
            ASSERT_TRUE(remainder);
            // Linking starts the remainder at the full count, which is why each row has to set its
            // own remainder afterwards.
            EXPECT_EQ(valueOf(remainder), c.from);
            EXPECT_TRUE(combination->hasRepeatCondition());
            // Both Temp values must be in place before the notification below, because that call
            // is what makes the combination work out the new remainder from the old count, the new
            // count and the present remainder.
            remainder->setTempInt(c.remainder);
            count->setTempInt(c.to);
            combination->getControlLink(PARI::SEW_COMBINATION_REPEAT_COUNT)->notify();
            // One expected entry means that linking and setting the Temp values handed nothing
            // over; only the notification did.
            EXPECT_EQ(notifier.values, std::vector<std::int32_t> { c.expected }) << c.from << " -> " << c.to;
            EXPECT_EQ(notifier.announced, std::vector<PARI::PARAM_ID> { PARI::SEW_COMBINATION_REPEAT_REMAINDER });
            ASSERT_TRUE(combination->unlinkRepeat());
            EXPECT_FALSE(combination->hasRepeatCondition());
        }
    }

    // A single trailing blank is enough to suppress the warning, so the text is compared whole and
    // not by its beginning. The row with a null release adds no property at all and expects the
    // default text in the state output.
    TEST_F(CombinationTest, TheDraftReleaseInfoIsReportedOnlyWhenExact)
    {
        const struct {
            const char* release;
            bool warned;
        } cases[] = { { "DRAFT .......  NOT APPROVED", true }, { "DRAFT .......  NOT APPROVED ", false },
            { nullptr, false } };
        for (const auto& c : cases) {
            combination = MMU::CRcPtr<CCombination>(new CCombination(&factory));
            factory.errors.reports.clear();
            if (c.release != nullptr)
                combination->addPropertyParameter(PARI::CParameterPtr(
                    new PARI::CParameter(PARI::SEW_COMBINATION_RELEASE_INFO, new PARI::CVariant(c.release)))
                                                      .get());
            ASSERT_TRUE(combination->linkReleaseInfo());
            EXPECT_EQ(codes('W'), c.warned ? std::vector<std::int32_t> { 2 } : std::vector<std::int32_t> {});
            const PARI::CParameterPtr release
                = combination->getStateOutputParameter(PARI::SEW_COMBINATION_RELEASE_INFO);
            // The output exists in every row, with or without a property behind it; the same
            // linking call also provides the output for user settings checked below.
            ASSERT_TRUE(release);
            EXPECT_EQ(release->getValue(PARI::LAYER_TEMP, true)->getString(),
                c.release != nullptr ? c.release : kCombinationReleaseInfoDefault);
            EXPECT_TRUE(combination->getStateOutput(PARI::SEW_PATTERN_HAS_USER_SETTINGS));
        }
    }

    // The combination has a number but no scale. Linking supplies a scale parameter of its own
    // with default 1.0 and range 0.0 to 1.0, and the property count of 1 proves that it was not
    // added to the properties.
    TEST_F(CombinationTest, AMissingScaleIsLinkedWithoutTouchingTheProperties)
    {
        combination->addPropertyParameter(intParameter(PARI::SEW_COMBINATION_NUMBER, 7).get());
        ASSERT_TRUE(combination->linkTransformParameters());
        const PARI::CParameterPtr scale = combination->getControlLinkParameter(PARI::SEW_COMBINATION_SCALE_X);
        ASSERT_TRUE(scale);
        EXPECT_FLOAT_EQ(scale->getValue(PARI::LAYER_DEFAULT, true)->getFloat(), 1.0F);
        EXPECT_FLOAT_EQ(scale->getMinValue()->getFloat(), 0.0F);
        EXPECT_FLOAT_EQ(scale->getMaxValue()->getFloat(), 1.0F);
        EXPECT_EQ(combination->getPropertyCount(), 1);
        EXPECT_TRUE(combination->getControlLink(PARI::SEW_COMBINATION_OVERALL_WIDTH));

        // The commit to Default takes the combination's number, SAP id and
        // author away.
        for (PARI::PARAM_ID id : { PARI::SEW_SAP_COMBINATION_ID, PARI::SEW_DESIGN_AUTHOR })
            combination->addPropertyParameter(
                PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant("x"))).get());
        combination->addPropertyParameter(floatParameter(PARI::SEW_COMBINATION_OFFSET_X, 2.0F).get());
        const PARI::CParameterPtr offset = combination->getProperty(PARI::SEW_COMBINATION_OFFSET_X);
        offset->setTempFloat(3.0F);
        combination->commitTemporaryValues(false);
        // Number, SAP id, author and offset make four, and a commit with false removes none of
        // them. The commit with true removes the first three and leaves the offset, whose Temp
        // value of 3.0 is then found in both Default and User.
        EXPECT_EQ(combination->getPropertyCount(), 4);
        combination->commitTemporaryValues(true);
        EXPECT_EQ(combination->getPropertyCount(), 1);
        EXPECT_FLOAT_EQ(offset->getValue(PARI::LAYER_DEFAULT, false)->getFloat(), 3.0F);
        EXPECT_FLOAT_EQ(offset->getValue(PARI::LAYER_USER, false)->getFloat(), 3.0F);
    }

    // Recommendations are linked as state outputs and the selected index as a control link, so
    // each has its own release call and is looked up in its own place.
    TEST_F(CombinationTest, TheReleaseTakesEveryRecommendationAway)
    {
        for (PARI::PARAM_ID id : { PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, PARI::ZEL_NEEDLE_ACCESSORIES })
            combination->addPropertyParameter(
                PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant("a"))).get());
        combination->addPropertyParameter(intParameter(PARI::SEW_SELECTED_PATTERN_INDEX, 0).get());
        ASSERT_TRUE(combination->linkRecommendations());
        ASSERT_TRUE(combination->linkSelectedPatternIndex());
        EXPECT_TRUE(combination->getStateOutput(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION));
        EXPECT_TRUE(combination->getControlLink(PARI::SEW_SELECTED_PATTERN_INDEX));
        combination->unlinkRecommendations();
        combination->unlinkSelection();
        EXPECT_FALSE(combination->getStateOutput(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION));
        EXPECT_FALSE(combination->getStateOutput(PARI::ZEL_NEEDLE_ACCESSORIES));
        EXPECT_FALSE(combination->getControlLink(PARI::SEW_SELECTED_PATTERN_INDEX));
    }

    TEST_F(CombinationTest, MirroringTurnsTheOffsetAndAsksThePatterns)
    {
        combination->addPropertyParameter(floatParameter(PARI::SEW_COMBINATION_OFFSET_X, 2.5F).get());
        const PARI::CParameterPtr offset = combination->getProperty(PARI::SEW_COMBINATION_OFFSET_X);
        combination->addPropertyParameter(boolParameter(PARI::SEW_COMBINATION_MIRROR_VERTICAL, true).get());
        // The combination has no patterns here, so only its own offset can change: 2.5 becomes
        // -2.5 in Temp.
        combination->mirrorHorizontally();
        EXPECT_FLOAT_EQ(offset->getValue(PARI::LAYER_TEMP, true)->getFloat(), -2.5F);
        EXPECT_TRUE(combination->isMirroredVertically(false));
        EXPECT_EQ(combination->getClassName(), std::string("Combination"));
        EXPECT_EQ(combination->getType(), 1);
        // Nothing has prepared this combination, and the check answers with error 34. The report
        // text has to open with the element's class name, which ties it to the name checked above.
        EXPECT_FALSE(combination->checkProcessed());
        ASSERT_EQ(codes('E'), std::vector<std::int32_t> { 34 });
        EXPECT_EQ(reports()[0].text.rfind(" ElementName = Combination,  \r\nCombinationInfo: ", 0), 0U);
    }

    // The sign does not matter, only the distance from zero: 0.00005 counts as no distortion,
    // -0.01 as one. Each row carries a single property, so the answer cannot come from the other
    // one.
    TEST_F(CombinationTest, ItsOwnOrientationOrDistortionYIsReportedBeyondTheTolerance)
    {
        const struct {
            PARI::PARAM_ID id;
            float value;
            bool reported;
        } table[] = { { PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 0.0F, false },
            { PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 15.0F, true },
            { PARI::SEW_COMBINATION_DISTORTION_Y, 0.00005F, false },
            { PARI::SEW_COMBINATION_DISTORTION_Y, -0.01F, true } };
        // A combination with neither property counts as having neither orientation nor distortion.
        EXPECT_FALSE(combination->hasOrientationOrDistortionY());
        for (const auto& row : table) {
            combination = MMU::CRcPtr<CCombination>(new CCombination(&factory));
            combination->addPropertyParameter(floatParameter(row.id, row.value).get());
            EXPECT_EQ(combination->hasOrientationOrDistortionY(), row.reported) << row.id << " " << row.value;
        }
    }

    // Makes real patterns beside the test segments.
    class CPatternFactory : public test::CLevelFactory {
    public:
        CPattern* createPattern() override { return new CPattern(this, 0.0F, 0.0F); }
    };

    TEST_F(CombinationTest, TheGeometrySummaryWidensOverThePatterns)
    {
        CPatternFactory patterns;
        // Declared after its factory, so it is destroyed first, while the factory it points to
        // still exists.
        const MMU::CRcPtr<CCombination> tree(new CCombination(&patterns));
        // X positions of the three actions of each pattern. The rows differ so that the patterns
        // get different extents; with equal ones the comparisons below would hold even if just one
        // pattern were taken into account.
        const float steps[2][3] = { { 0.0F, 1.0F, -2.0F }, { 0.0F, 3.0F, -1.0F } };
        for (const auto& xs : steps) {
            CPattern* pattern = patterns.createPattern();
            tree->addChild(pattern);
            CSegment* segment = patterns.createSegment();
            pattern->addChild(segment);
            for (float x : xs) {
                CAction* action = patterns.createAction();
                action->setX(x);
                action->setY(1.0F);
                segment->addChild(action);
            }
            // Numbering comes after all actions are in the segment and before the extents are
            // computed.
            segment->numberActions();
        }
        tree->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 600).get());
        double startX = 0.0;
        ASSERT_TRUE(tree->computeExtents(startX));
        // The cast holds because every child of this tree was made by the factory as a real
        // pattern. The tree keeps the children alive, so the plain pointers stay valid.
        auto* first = static_cast<CPattern*>(tree->getChildByNumber(0).get());
        auto* second = static_cast<CPattern*>(tree->getChildByNumber(1).get());
        // Figures 1 and 2 take the larger value of the patterns and figure 0 the smaller one, so
        // the summary encloses them all.
        EXPECT_FLOAT_EQ(tree->getExtentFigure2(), std::max(first->getExtentFigure2(), second->getExtentFigure2()));
        EXPECT_FLOAT_EQ(tree->getExtentFigure0(), std::min(first->getExtentFigure0(), second->getExtentFigure0()));
        EXPECT_FLOAT_EQ(tree->getExtentFigure1(), std::max(first->getExtentFigure1(), second->getExtentFigure1()));
        // Guards the test itself: the maximum above only means something while the two figures
        // differ.
        EXPECT_NE(first->getExtentFigure2(), second->getExtentFigure2());
        EXPECT_EQ(tree->getMaxSpeed(), 600);
        // The start point is not widened like the extents; its X is that of the first pattern.
        EXPECT_FLOAT_EQ(tree->getStartPoint().getX(), first->getStartPoint().getX());
        EXPECT_FALSE(tree->hasUndefinedExtent());
    }

    TEST_F(CombinationTest, AReleaseBeforeTheFirstPreparationWithdrawsNothing)
    {
        CPatternFactory patterns;
        const MMU::CRcPtr<CCombination> tree(new CCombination(&patterns));
        CPattern* pattern = patterns.createPattern();
        tree->addChild(pattern);
        CSegment* segment = patterns.createSegment();
        pattern->addChild(segment);
        segment->addChild(patterns.createAction());
        segment->numberActions();
        tree->addPropertyParameter(intParameter(PARI::SEW_SELECTED_PATTERN_INDEX, 0).get());
        // Destroyed before the tree, being declared after it, which is why the test ends by taking
        // it out of the tree again.
        test::CRecordingNotifier notifier;
        tree->setParameterNotifier(&notifier);

        // The notifier's lists grow over both calls. The first preparation publishes one entry and
        // withdraws none; the second withdraws one and publishes again, giving totals of 1 and 2.
        ASSERT_TRUE(tree->prepare(false));
        EXPECT_TRUE(notifier.withdrawn.empty()) << "nothing was linked yet";
        EXPECT_EQ(notifier.published.size(), 1u);
        ASSERT_TRUE(tree->prepare(true));
        EXPECT_EQ(notifier.withdrawn.size(), 1u) << "a prepared combination takes its links away first";
        EXPECT_EQ(notifier.published.size(), 2u);
        // The tree outlives the notifier and must not keep a pointer to it while it is being
        // destroyed.
        tree->setParameterNotifier(nullptr);
    }

} // namespace
} // namespace USP

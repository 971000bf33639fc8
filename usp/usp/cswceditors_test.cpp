/*
 * Runs the stitch editors on small hand-made element trees and compares the resulting steps,
 * properties and trace records with worked numbers. The base fixture builds a whole sewing
 * processor and hands each test tree to its tree editor, so an editor built on the supplier, the
 * manager and the root changes the same elements the test holds. The connecting-stitch tests add a
 * supplier and a small stitch manager of their own, and must place the processor on a pattern
 * before they move it.
 */
#include "parameters/pari/paramids.h"
#include "trace/tcsi/ctracearea.h"
#include "usp/usp/usptrace.h"
#include "usp/testing/cprocessorfronttest.h"
#include "usp/testing/usptestsupport.h"
#include "usp/usp/csegment.h"
#include "usp/usp/cswccombinationsuppliercombimode.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cswceditor.h"
#include "usp/usp/cswceditorconnectingstitches.h"
#include "usp/usp/cswceditorelongation.h"
#include "usp/usp/cswceditorlongstitch.h"
#include "usp/usp/cuniversalsewingprocessor.h"
#include "usp/usp/cusp2003stitchmanager.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/iuspmanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace USP::test {
namespace {

    // One stitch as a step from the stitch before it, so a position is the sum of the steps up to
    // it.
    struct CXY {
        float x;
        float y;
    };

    // Owns the facade through which each test reaches the processor, the managers and the element
    // factory. Every test gets a new facade, so machine ranges and links set in one test do not
    // reach the next.
    class CSwcEditorTest : public CUspTest {
    protected:
        void SetUp() override
        {
            CUspTest::SetUp();
            mFacade = std::make_unique<CUniversalSewingProcessor>();
            mFacade->setUserCallback(&mUser);
        }
        void TearDown() override
        {
            // The editor is reached through the facade, so it has to let go of the test's tree
            // before the facade is reset. Once mFacade is null, root() would dereference a null
            // pointer.
            if (IElementTreeEditor* editor = root().getElementTreeEditor())
                editor->setCombination(RcElementPtr());
            // The facade was created after the base SetUp and was given the address of mUser, so
            // it goes before the base class is torn down.
            mFacade.reset();
            CUspTest::TearDown();
        }
        IUspManager& root() { return *mFacade->getRoot(); }
        CSwcCombinationSupplier* supplier()
        {
            // Gives null when the current supplier is of another type; the editors are handed the
            // result without a test.
            return dynamic_cast<CSwcCombinationSupplier*>(root().getUspStitchManager()->getCurrentSupplier());
        }
        // One pattern of one segment with the steps; the tree the editor
        // works on.
        RcElementPtr tree(const std::vector<CXY>& steps)
        {
            // The zeros only fix the number of stitches. Both coordinates of each stitch are
            // written in the loop below, so the lateral values given here do not matter.
            RcElementPtr made = makeCombination(*root().getElementFactory(), { std::vector<float>(steps.size()) });
            const RcElementPtr segment = made->getChildByNumber(0)->getChildByNumber(0);
            for (std::size_t i = 0; i < steps.size(); ++i) {
                segment->getChildByNumber(static_cast<std::int32_t>(i))->setX(steps[i].x);
                segment->getChildByNumber(static_cast<std::int32_t>(i))->setY(steps[i].y);
            }
            // The editor and the returned pointer share one tree, which is why tests can read an
            // editor's result from the elements they already hold. A second call puts a new tree
            // in the editor's hands.
            root().getElementTreeEditor()->setCombination(made);
            return made;
        }
        // Returns the relative Y steps as they are stored, not summed, so a split or merged stitch
        // shows up as its own entry.
        static std::vector<float> ysOf(const RcElementPtr& segment)
        {
            std::vector<float> ys;
            for (std::int32_t i = 0; i < segment->getChildCount(); ++i)
                ys.push_back(segment->getChildByNumber(i)->getY());
            return ys;
        }

        CRecordingUserCB mUser;
        std::unique_ptr<CUniversalSewingProcessor> mFacade;
    };

    TEST_F(CSwcEditorTest, LongStitchesMergeRunsOrMarkThemWithTheSkipCount)
    {
        // Seven equal steps with k = 2 make two full runs after the first stitch: 1 + 3 + 3. The X
        // steps are zero, so the offset stays at 0.
        const std::vector<CXY> seven(7, CXY { 0.0F, 1.0F });
        const PARI::CParameterPtr k = intParameter(PARI::SEW_SKIP_STITCHES_COUNT, 2);
        double offset = 0.0;

        RcElementPtr merged = tree(seven)->getChildByNumber(0)->getChildByNumber(0);
        CSwcEditorLongstitchSmart smart;
        EXPECT_TRUE(smart.mergeLongStitches(merged, k, offset));
        // Stitch 0 stands alone with 1.0; stitches 1 to 3 merge into one of 3.0, and so do 4 to 6.
        // The total of 7.0 is kept.
        EXPECT_EQ(ysOf(merged), (std::vector<float> { 1.0F, 3.0F, 3.0F }));
        // Without a count nothing changes.
        EXPECT_TRUE(smart.mergeLongStitches(merged, intParameter(PARI::SEW_SKIP_STITCHES_COUNT, 0), offset));
        EXPECT_EQ(merged->getChildCount(), 3);

        // A new tree is needed because the merge replaced the children of the first one.
        RcElementPtr marked = tree(seven)->getChildByNumber(0)->getChildByNumber(0);
        CSwcEditorLongstitchClassic classic;
        EXPECT_TRUE(classic.markSkippedStitches(marked, k, offset));
        std::vector<std::int32_t> sewn;
        for (std::int32_t i = 0; i < marked->getChildCount(); ++i)
            if (!hasTrueFlag(marked->getChildByNumber(i).get(), PARI::SEW_ACTION_SKIP))
                sewn.push_back(i);
        // The classic form leaves all seven children in place. The unflagged ones sit at the same
        // indexes whose steps survive as separate stitches in the smart form.
        EXPECT_EQ(sewn, (std::vector<std::int32_t> { 0, 3, 6 }));
    }

    TEST_F(CSwcEditorTest, TheHelperHasTheDefaultLimitsAndMeasuresDirectionsFromPlusY)
    {
        // Without a processor the helper has no machine to ask, so readLimits() must come up with
        // the default ranges.
        CSwcEditorHelper helper(root().getElementFactory(), root().getElementTreeEditor(), nullptr);
        helper.readLimits();
        EXPECT_EQ(std::vector<double>({ helper.getSmallestX(), helper.getLargestX(), helper.getSmallestY(),
                      helper.getLargestY() }),
            std::vector<double>({ -4.5, 4.5, -5.0, 5.0 }));
        // The processor's machine ranges, where it has them.
        mFacade->initializeMachineDefaults(0);
        // The middle pair, -1.0 to 1.0, differs from the last pair on purpose: the Y limits
        // expected below are -2.5 and 2.0, so they must come from the last pair.
        root().getProcessor()->setMachineRanges(-3.0, 3.0, -1.0, 1.0, -2.5, 2.0);
        CSwcEditorHelper ranged(root().getElementFactory(), root().getElementTreeEditor(), root().getProcessor());
        ranged.readLimits();
        EXPECT_EQ(std::vector<double>({ ranged.getSmallestX(), ranged.getLargestX(), ranged.getSmallestY(),
                      ranged.getLargestY() }),
            std::vector<double>({ -3.0, 3.0, -2.5, 2.0 }));
        // The angle grows from +Y towards -X, so (-2, 0) gives 90, (2, 0) gives 270 and (-1, 1)
        // gives 45. A zero vector has no direction and is pinned to 180.
        struct {
            double x, y, degrees;
        } const cases[] = { { 0, 2, 0 }, { -2, 0, 90 }, { 0, -2, 180 }, { 2, 0, 270 }, { 0, 0, 180 }, { -1, 1, 45 } };
        for (const auto& c : cases)
            EXPECT_NEAR(CSwcEditorHelper::getDirection(c.x, c.y), c.degrees, 1e-9) << c.x << "," << c.y;
    }

    // An elongation gives a pattern without extrema its own: Y the larger
    // reach, X its width (the relative steps 0, 1, -1 span 0 to 1), or its
    // initial width centred, never wider than the machine's X range.
    TEST_F(CSwcEditorTest, AnElongatedPatternGetsItsExtremaFromItsStitchesOrItsInitialWidth)
    {
        // The width of 3 is centred to -1.5 and 1.5. The width of 12 exceeds the machine's 9 and
        // is cut to -4.5 and 4.5. Without a width, the value and both limits are all 1.0.
        const struct {
            float initialWidth; // 0: none
            double x, minX, maxX;
        } cases[] = { { 0.0F, 1.0, 1.0, 1.0 }, { 3.0F, 3.0, -1.5, 1.5 }, { 12.0F, 9.0, -4.5, 4.5 } };
        mFacade->initializeMachineDefaults(0);
        root().getProcessor()->setMachineRanges(-4.5, 4.5, -1.08, 1.08, -6.0, 6.0);
        for (const auto& c : cases) {
            const RcElementPtr pattern
                = tree({ { 0.0F, 0.0F }, { 1.0F, 1.5F }, { -1.0F, -2.0F } })->getChildByNumber(0);
            // The property is left off altogether in the first case, because a width of zero would
            // be a different input from no width.
            if (c.initialWidth > 0.0F)
                pattern->addPropertyParameter(floatParameter(PARI::SEW_PATTERN_INITIAL_WIDTH, c.initialWidth).get());
            CSwcEditorElongationAndDensity editor(supplier(), root().getUspStitchManager(), &root());
            // Pattern -1 selects every pattern, and force includes those already marked. The
            // result is not checked here; only the extrema matter.
            editor.execute(-1, true);
            const PARI::CParameterPtr x = pattern->getProperty(PARI::SEW_PATTERN_EXTREMA_X);
            // Stops the test before the null parameter would be dereferenced below.
            ASSERT_TRUE(x) << c.initialWidth;
            EXPECT_NEAR(x->getValue(PARI::LAYER_TEMP, true)->getDouble(), c.x, 1e-6) << c.initialWidth;
            EXPECT_NEAR(x->getMinValue()->getDouble(), c.minX, 1e-6) << c.initialWidth;
            EXPECT_NEAR(x->getMaxValue()->getDouble(), c.maxX, 1e-6) << c.initialWidth;
            const PARI::CParameterPtr y = pattern->getProperty(PARI::SEW_PATTERN_EXTREMA_Y);
            ASSERT_TRUE(y);
            // Compares value, minimum and maximum with the value itself, so the test demands that
            // the three agree without fixing the number.
            EXPECT_EQ(std::vector<double>({ y->getValue(PARI::LAYER_TEMP, true)->getDouble(),
                          y->getMinValue()->getDouble(), y->getMaxValue()->getDouble() }),
                std::vector<double>(3, y->getValue(PARI::LAYER_TEMP, true)->getDouble()));
        }
    }

    TEST_F(CSwcEditorTest, AConnectingPatternTakesLengthAndDirectionOfTheShift)
    {
        RcElementPtr combination = tree({ { 0.0F, 1.0F }, { 0.0F, 1.0F } });
        const RcElementPtr connecting = combination->getChildByNumber(0);
        // The angle sits on the pattern and the length on its segment. Both start at 0 and are
        // read back after each update.
        connecting->addPropertyParameter(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0F).get());
        connecting->getChildByNumber(0)->addPropertyParameter(floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 0.0F).get());
        CSwcEditorConnectingStitches editor(supplier(), root().getUspStitchManager(), &root());
        // The shift is in thousandths of the length's unit: 3000 and 4000 give sqrt(9 + 16) = 5.0.
        // An angle of -1 means that the direction is not compared. The zero shift has length 0 and
        // keeps the 180 that a zero vector gives.
        struct {
            std::int32_t x, y;
            double length, angle;
        } const cases[] = { { 3000, 4000, 5.0, -1 }, { 0, 2000, 2.0, 0 }, { -2000, 0, 2.0, 90 }, { 0, 0, 0.0, 180 } };
        for (const auto& c : cases) {
            // The same pattern is updated in each round, so every case also shows that the values
            // of the case before are overwritten.
            editor.updateConnectingPattern(c.x, c.y, connecting, 0, 0, false);
            const PARI::CParameterPtr amount = connecting->getChildByNumber(0)->getProperty(PARI::SEW_MM_COUNTER_AMOUNT);
            EXPECT_NEAR(amount->getValue(PARI::LAYER_TEMP, false)->getDouble(), c.length, 1e-6);
            // The length has to reach the default layer as well as the temporary one; the angle is
            // compared in the temporary layer only.
            EXPECT_NEAR(amount->getValue(PARI::LAYER_DEFAULT, false)->getDouble(), c.length, 1e-6);
            if (c.angle >= 0) {
                EXPECT_NEAR(connecting->getProperty(PARI::SEW_PATTERN_ORIENTATION_ANGLE)
                                ->getValue(PARI::LAYER_TEMP, false)
                                ->getDouble(),
                    c.angle, 1e-6);
            }
        }
        // A change without value changes nothing.
        PARI::CParameterPtr empty(new PARI::CParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X));
        bool changed = false;
        std::int32_t leading = -1, trailing = -1;
        // The false result alone says little, since successful changes return false too. The
        // unchanged parameter id and the unchanged pattern count show that nothing was done.
        EXPECT_FALSE(editor.applyPatternOffsetChange(empty, changed, leading, trailing));
        EXPECT_EQ(empty->getId(), PARI::SEW_CHANGE_PATTERN_OFFSET_X);
        EXPECT_EQ(combination->getChildCount(), 1);
    }

    TEST_F(CSwcEditorTest, TheIntegerRepeatSewsEachStitchThreeTimesAndEndsWhereTheSourceEnds)
    {
        // The X steps cancel out and the Y steps add up to 5.5. Both sums must survive the repeat.
        RcElementPtr combination
            = tree({ { 0.0F, 0.0F }, { 0.3F, 1.0F }, { -0.3F, 1.0F }, { 0.0F, 2.0F }, { 0.0F, 1.5F } });
        combination->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_FACTOR, 3).get());
        CSwcEditorElongationByIntegerOnly editor(supplier(), root().getUspStitchManager(), &root());
        EXPECT_TRUE(editor.executeAll());
        const RcElementPtr segment = combination->getChildByNumber(0)->getChildByNumber(0);
        // The first stitch is kept once and the other four are sewn three times: 1 + 4 * 3 = 13.
        ASSERT_EQ(segment->getChildCount(), 13);
        double x = 0.0, y = 0.0;
        for (std::int32_t i = 0; i < 13; ++i) {
            x += segment->getChildByNumber(i)->getX();
            y += segment->getChildByNumber(i)->getY();
        }
        // The pieces are floats and a third is not exact in binary, so the sums are compared with
        // a tolerance.
        EXPECT_NEAR(x, 0.0, 1e-5);
        EXPECT_NEAR(y, 5.5, 1e-5);
        // Children 1 to 3 are the pieces of the first repeated stitch, whose Y of 1.0 is shared
        // out evenly.
        for (std::int32_t i = 1; i <= 3; ++i)
            EXPECT_NEAR(segment->getChildByNumber(i)->getY(), 1.0 / 3.0, 1e-6) << i;
        // The pattern has to count as elongated now, or the next run would repeat the 13 stitches
        // once more.
        EXPECT_TRUE(editor.isPatternElongated(combination->getChildByNumber(0), 0));
        // Already elongated: a second run changes nothing.
        EXPECT_TRUE(editor.executeAll());
        EXPECT_EQ(segment->getChildCount(), 13);
    }

    TEST_F(CSwcEditorTest, APatternIsElongatedOnlyWhenEverySegmentCarriesItsFactor)
    {
        // The factor asked for and the one the segment records must be equal. Even the factor 1
        // has to be recorded: with 0 applied the pattern still counts as not elongated.
        struct {
            std::int32_t factor;
            std::int32_t applied;
            bool elongated;
        } const cases[] = { { 1, 1, true }, { 1, 0, false }, { 3, 3, true }, { 3, 1, false } };
        for (const auto& c : cases) {
            RcElementPtr combination = tree({ { 0.0F, 0.0F }, { 0.0F, 1.0F } });
            const RcElementPtr pattern = combination->getChildByNumber(0);
            pattern->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_FACTOR, c.factor).get());
            // The multiplier is set through the concrete segment type, hence the cast. The raw
            // pointer only borrows the segment, which stays in the tree held by combination.
            auto* segment = dynamic_cast<CSegment*>(pattern->getChildByNumber(0).get());
            ASSERT_NE(segment, nullptr);
            segment->setRepeatMultiplier(c.applied);
            CSwcEditorElongationByIntegerOnly editor(supplier(), root().getUspStitchManager(), &root());
            EXPECT_EQ(editor.isPatternElongated(pattern, 0), c.elongated) << c.factor << " " << c.applied;
        }
    }

    TEST_F(CSwcEditorTest, ASatinColumnIsRespacedToTheDensity)
    {
        // Small and negative densities are both raised to the lower limit, so a spacing can not
        // reach zero and serve as a divisor.
        EXPECT_DOUBLE_EQ(CSwcEditorElongator::limitDensity(0.01), 0.05);
        EXPECT_DOUBLE_EQ(CSwcEditorElongator::limitDensity(-0.02), 0.05);
        struct {
            std::vector<CXY> column;
            float density;
            std::int32_t children;
            // The first column is 3.0 long, and 3.0 / 0.5 = 6 steps after the first stitch make 7.
            // The second is as long but ends on its other side, at X = 1, and has one stitch more.
            // The third has steps of 0.3, already closer than the 0.4 asked for, so it keeps its 3
            // stitches and 0.3 is written back.
            float written;
        } const cases[] = {
            { { { 0.0F, 0.0F }, { 1.0F, 1.5F }, { -1.0F, 1.5F } }, 0.5F, 7, 0.5F },
            { { { 0.0F, 0.0F }, { 1.0F, 1.0F }, { -1.0F, 1.0F }, { 1.0F, 1.0F } }, 0.5F, 8, 0.5F },
            { { { 0.0F, 0.0F }, { 1.0F, 0.3F }, { -1.0F, 0.3F } }, 0.4F, 3, 0.3F },
        };
        for (const auto& c : cases) {
            RcElementPtr combination = tree(c.column);
            const RcElementPtr pattern = combination->getChildByNumber(0);
            // With the factor 1 the length does not change, so any change in the stitch count
            // comes from the density.
            pattern->addPropertyParameter(floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0F).get());
            pattern->addPropertyParameter(floatParameter(PARI::SEW_STITCH_DENSITY, c.density).get());
            // Style 1 sends the segment down the satin path; the density would not respace an
            // ordinary segment in this way.
            pattern->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_STYLE, 1).get());
            CSwcEditorElongationAndDensity editor(supplier(), root().getUspStitchManager(), &root());
            EXPECT_TRUE(editor.execute(-1, true));
            const RcElementPtr segment = pattern->getChildByNumber(0);
            EXPECT_EQ(segment->getChildCount(), c.children) << c.column.size();
            EXPECT_NEAR(pattern->getProperty(PARI::SEW_STITCH_DENSITY)->getValue(PARI::LAYER_TEMP)->getDouble(),
                c.written, 1e-6);
            double x = 0.0;
            for (std::int32_t i = 0; i < segment->getChildCount(); ++i)
                x += segment->getChildByNumber(i)->getX();
            double sourceX = 0.0;
            for (const CXY& step : c.column)
                sourceX += step.x;
            // Whatever the number of new stitches, the column must end at the X where its source
            // ended, or the following stitches would be displaced.
            EXPECT_NEAR(x, sourceX, 1e-3);
        }
    }

} // namespace
} // namespace USP::test

namespace USP::test {
namespace {

    // The stitch manager as the editor sees it: it makes connecting
    // patterns and nothing more.
    class CConnectingMaker : public IStitchManager {
    public:
        explicit CConnectingMaker(IElementFactory& factory)
            : mFactory(factory)
        {
        }
        // This query and the ones below give empty answers; the connecting-stitch editor gets by
        // without them in these tests.
        PARI::CParameterPtr getSelectionInfo() override { return {}; }
        USPI::IUniversalSewingProcessorUserCB* getUserCallback() override { return nullptr; }
        USPI::IUniversalSewingProcessorUserCB* findUserCallback() override { return nullptr; }
        RcElementPtr getBasicSecuringCombination() override { return {}; }
        bool loadPatternFromUser(RcElementPtr&) override { return false; }
        // Builds a pattern of type 44 with the two properties the editor fills in, the angle on
        // the pattern and the length on the segment. Both start at 0, so a value found later was
        // written by the editor.
        RcElementPtr createConnectingPattern() override
        {
            RcElementPtr made(mFactory.createPattern());
            // The temporary pointer lives until the end of the statement, so the parameter is
            // still there while the call runs. After that, only what the pattern itself holds
            // keeps it alive.
            made->addPropertyParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(std::int32_t { 44 }))).get());
            made->addPropertyParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, new PARI::CVariant(0.0F))).get());
            AElement* segment = mFactory.createSegment();
            // The segment joins the pattern before it is filled, so the pattern already holds it
            // while the raw pointer is in use.
            made->addChild(segment);
            segment->addPropertyParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MM_COUNTER_AMOUNT, new PARI::CVariant(0.0F))).get());
            for (int i = 0; i < 2; ++i)
                segment->addChild(mFactory.createAction());
            ++made_;
            return made;
        }
        bool hasUserCallbackFeature() override { return false; }
        bool setNewCombination(RcElementPtr, USPI::IUniversalSewingProcessorUserCB*, std::int32_t, bool) override
        {
            return true;
        }
        bool selectCombination(RcElementPtr, bool) override { return true; }
        int made_ = 0;

    private:
        IElementFactory& mFactory;
    };

    // Works with two stitch managers: the facade's own one places the processor, while the small
    // one above delivers the connecting patterns. Both see the same combination of three patterns.
    class CConnectingTest : public CSwcEditorTest {
    protected:
        void SetUp() override
        {
            CSwcEditorTest::SetUp();
            mFacade->initializeMachineDefaults(0);
            // The supplier is handed a raw pointer to the maker, so the maker has to be created
            // first and must outlive it.
            maker = std::make_unique<CConnectingMaker>(*root().getElementFactory());
            supplier = std::make_unique<CSwcCombinationSupplierCombiMode>(
                maker.get(), root().getProcessor(), root().getElementTreeEditor(), root().getElementTreePacker());
            combination = makeCombination(*root().getElementFactory(), { { 0.0F, 0.5F }, { 0.0F, 0.5F }, { 0.0F, 0.5F } });
            // Every pattern starts with all four offsets at 0, in parameters of its own. The tests
            // can then read an offset from any ordinary pattern, and one pattern's shift does not
            // show up in another.
            for (std::int32_t p = 0; p < 3; ++p) {
                for (PARI::PARAM_ID id : { PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
                         PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y })
                    combination->getChildByNumber(p)->addPropertyParameter(intParameter(id, 0).get());
            }
            supplier->setCombination(combination);
        }
        void TearDown() override
        {
            // The supplier was built on the facade's processor and tree editor, so it goes before
            // the base class takes the facade down.
            supplier.reset();
            combination.reset();
            CSwcEditorTest::TearDown();
        }
        // The pattern the processor stands on.
        void standOn(std::int32_t pattern)
        {
            // The combination has to be selected before the rewind, because the rewind takes an
            // index into it. A failed assertion here leaves only this helper; the calling test
            // carries on.
            ASSERT_TRUE(root().getUspStitchManager()->selectCombination(combination, true));
            root().getProcessor()->rewind(pattern, 0, -1, 0);
        }
        // What a move reports. The indexes refer to the combination after the change, and -1 means
        // that there is no such connecting pattern.
        struct CResult {
            std::int32_t selected;
            bool countChanged;
            std::int32_t leading;
            std::int32_t trailing;
        };
        // Changes the pattern the processor stands on, since no index is passed. standOn() must
        // therefore come first, and again after each change that shifts the indexes.
        CResult move(PARI::PARAM_ID id, std::int32_t value)
        {
            CSwcEditorConnectingStitches editor(supplier.get(), maker.get(), &root());
            PARI::CParameterPtr changed = intParameter(id, value);
            // The indexes are preset to -1 so that a test can tell an index the editor wrote from
            // one it left alone.
            CResult result { -1, false, -1, -1 };
            EXPECT_FALSE(editor.applyPatternOffsetChange(changed, result.countChanged, result.leading, result.trailing));
            // The parameter works in both directions: it goes in as an offset change and comes
            // back as the index of the pattern to select. This holds although the call itself
            // returns false.
            EXPECT_EQ(changed->getId(), PARI::SEW_ELEMENT_PATTERN_INDEX);
            result.selected = valueOf(changed);
            return result;
        }
        // Lists the pattern types in order. A pattern without a type reads as 0, so an ordinary
        // pattern shows as 0 and a connecting one as 44.
        std::vector<std::int32_t> kinds() const
        {
            std::vector<std::int32_t> out;
            for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
                const PARI::CParameterPtr kind = combination->getChildByNumber(i)->getProperty(PARI::SEW_PATTERN_TYPE);
                out.push_back(kind && kind->getValue(PARI::LAYER_TEMP) != nullptr
                        ? kind->getValue(PARI::LAYER_TEMP)->getInt()
                        : 0);
            }
            return out;
        }
        // Only meaningful for a connecting pattern: the patterns made in SetUp() are not given a
        // length, and a null parameter would be dereferenced.
        double lengthAt(std::int32_t index) const
        {
            return combination->getChildByNumber(index)
                ->getChildByNumber(0)
                ->getProperty(PARI::SEW_MM_COUNTER_AMOUNT)
                ->getValue(PARI::LAYER_TEMP)
                ->getDouble();
        }
        std::int32_t offsetX(std::int32_t index) const
        {
            return valueOf(combination->getChildByNumber(index)->getProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X));
        }

        std::unique_ptr<CConnectingMaker> maker;
        // Hides the base fixture's supplier() method, so in these tests the name means this object
        // and not the facade's current supplier.
        std::unique_ptr<CSwcCombinationSupplierCombiMode> supplier;
        RcElementPtr combination;
    };

    TEST_F(CConnectingTest, AMovedPatternGetsConnectingPatternsThatGoWhenItReturnsHome)
    {
        standOn(1);
        const CResult moved = move(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 4000);
        // A connecting pattern goes in before and after the moved one. The moved pattern slides
        // from index 1 to 2, with its neighbours at 1 and 3.
        EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 0, 44, 0, 44, 0 }));
        EXPECT_EQ(moved.selected, 2);
        EXPECT_TRUE(moved.countChanged);
        EXPECT_EQ(moved.leading, 1);
        EXPECT_EQ(moved.trailing, 3);
        EXPECT_NEAR(lengthAt(1), 4.0, 1e-6);
        // The following pattern keeps its place: it takes the opposite shift.
        EXPECT_EQ(valueOf(combination->getChildByNumber(4)->getProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y)), -4000);
        EXPECT_NEAR(lengthAt(3), 4.0, 1e-6);

        // The moved pattern is now at index 2. Standing on 1 would address the leading connecting
        // pattern instead.
        standOn(2);
        const CResult back = move(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0);
        EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 0, 0, 0 }));
        EXPECT_EQ(back.selected, 1);
        EXPECT_TRUE(back.countChanged);
        // Back among three patterns, the follower is at index 2 again, and its opposite shift of
        // -4000 has been taken back as well.
        EXPECT_EQ(valueOf(combination->getChildByNumber(2)->getProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y)), 0);
    }

    TEST_F(CConnectingTest, AMultiPatternMoveGetsNoTrailingConnectingPattern)
    {
        // The setting goes through the facade, because the editor learns of it from the root and
        // not from its arguments.
        mFacade->setControlLinkValue(
            boolParameter(PARI::SEW_MULTI_PATTERN_MOVE, true), nullptr, true, true, false, PARI::LAYER_TEMP);
        standOn(1);
        const CResult moved = move(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 3000);
        // Only the leading connecting pattern appears. The follower, now at index 3, gets no
        // opposite shift, so it moves along with the changed pattern.
        EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 0, 44, 0, 0 }));
        EXPECT_EQ(moved.trailing, -1);
        EXPECT_EQ(offsetX(3), 0);
        EXPECT_NEAR(lengthAt(1), 3.0, 1e-6);
    }

    TEST_F(CConnectingTest, MovingTheFirstPatternPutsItsLeadingConnectingPatternAtTheEnd)
    {
        standOn(0);
        const CResult moved = move(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 2000);
        // Index 1 is the trailing connecting pattern and index 4 the leading one. Nothing is
        // inserted before pattern 0, so it keeps its index and stays selected.
        EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 0, 44, 0, 0, 44 }));
        EXPECT_EQ(moved.selected, 0);
        EXPECT_EQ(moved.leading, 4);
        EXPECT_EQ(moved.trailing, 1);
        EXPECT_NEAR(lengthAt(4), 2.0, 1e-6);
        EXPECT_EQ(offsetX(2), -2000) << "the next sewn pattern keeps its place";
        EXPECT_NEAR(lengthAt(1), 2.0, 1e-6);
    }

    TEST_F(CConnectingTest, AValuelessChangeOrAConnectingPatternGetsNoConnectingPatterns)
    {
        standOn(1);
        {
            // Calls the editor directly, because move() always supplies a value and expects the
            // parameter id to be replaced.
            CSwcEditorConnectingStitches editor(supplier.get(), maker.get(), &root());
            PARI::CParameterPtr changed(new PARI::CParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X));
            bool countChanged = false;
            std::int32_t leading = -1;
            std::int32_t trailing = -1;
            EXPECT_FALSE(editor.applyPatternOffsetChange(changed, countChanged, leading, trailing));
            EXPECT_EQ(changed->getId(), PARI::SEW_CHANGE_PATTERN_OFFSET_X);
        }
        EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 0, 0, 0 }));
        move(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 2000);
        ASSERT_EQ(kinds(), (std::vector<std::int32_t> { 0, 44, 0, 44, 0 }));
        // After the first move, index 1 is a connecting pattern, so this time the processor stands
        // on one of those.
        standOn(1);
        const CResult onConnecting = move(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 1000);
        // The request is answered with the index 1 as the selected pattern, yet the pattern list
        // stays as it was and no count change is reported.
        EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 0, 44, 0, 44, 0 }));
        EXPECT_EQ(onConnecting.selected, 1);
        EXPECT_FALSE(onConnecting.countChanged);
    }

    TEST_F(CConnectingTest, ARemovedPatternTakesItsConnectingPatternAndHandsOnItsShift)
    {
        standOn(1);
        move(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 2000);
        ASSERT_EQ(kinds(), (std::vector<std::int32_t> { 0, 44, 0, 44, 0 }));
        CSwcEditorConnectingStitches editor(supplier.get(), maker.get(), &root());
        std::int32_t connecting = -1;
        // Prepares the removal only: the patterns are all still there afterwards, which is why
        // index 4 can be read below. Taking them out is left to the caller, who learns from
        // connecting which other pattern has to go.
        EXPECT_TRUE(editor.preparePatternRemoval(2, connecting));
        // The leading one goes with it; the next sewn pattern is home again.
        EXPECT_EQ(connecting, 1);
        // The follower held -2000 to make up for the moved pattern's shift. With that pattern
        // about to go, the opposite shift has to be cancelled too.
        EXPECT_EQ(offsetX(4), 0);
    }

} // namespace
} // namespace USP::test

namespace USP::test {
namespace {

    // The tree editor, counting the commands it is handed.
    class CCountingEditor : public IElementTreeEditor {
    public:
        // Wraps the real editor by reference, so that one has to outlive this object. All calls
        // are passed on, and the tree and the selection really change.
        explicit CCountingEditor(IElementTreeEditor& inner)
            : mInner(inner)
        {
        }
        void addObserver(IElementTreeEditorObserver* o) override { mInner.addObserver(o); }
        std::int32_t adjustSideWayMotion(CElementVector& a, double* t) override { return mInner.adjustSideWayMotion(a, t); }
        bool apply(const std::string& name, const TArgumentMap& arguments, std::int32_t context) override
        {
            commands.push_back(name);
            const auto mode = arguments.find("Mode");
            // A command without a mode gets an entry as well, so commands and modes stay aligned
            // index by index.
            modes.push_back(mode != arguments.end() ? mode->second->getString() : std::string());
            return mInner.apply(name, arguments, context);
        }
        bool canApply(const std::string& name) override { return mInner.canApply(name); }
        bool canRedo() const override { return mInner.canRedo(); }
        bool canUndo() const override { return mInner.canUndo(); }
        void enableUndo(bool enable) override { mInner.enableUndo(enable); }
        RcElementPtr getCombination() const override { return mInner.getCombination(); }
        CElementVector getSelection() const override { return mInner.getSelection(); }
        bool limitSideWayMotion(CElementVector& a, const PARI::CParameterPtr& p) override
        {
            return mInner.limitSideWayMotion(a, p);
        }
        bool normalizeSideWayMotion(CElementVector* a, bool* c, const PARI::CParameterPtr& p, double l, double u,
            double s, double f, std::int32_t k, float v) override
        {
            return mInner.normalizeSideWayMotion(a, c, p, l, u, s, f, k, v);
        }
        bool redo(std::int32_t context) override { return mInner.redo(context); }
        void removeObserver(IElementTreeEditorObserver* o) override { mInner.removeObserver(o); }
        void reset() override { mInner.reset(); }
        bool rollFeedXIntoPositionX(CElementVector& a) override { return mInner.rollFeedXIntoPositionX(a); }
        void setCombination(const RcElementPtr& c) override { mInner.setCombination(c); }
        bool undo(std::int32_t context) override { return mInner.undo(context); }

        std::vector<std::string> commands;
        std::vector<std::string> modes;

    private:
        IElementTreeEditor& mInner;
    };

    TEST_F(CSwcEditorTest, SelectingFromAnElementToItselfIsOneCommand)
    {
        const RcElementPtr segment = tree({ { 0.0F, 0.0F }, { 0.0F, 1.0F }, { 0.0F, 1.0F } })->getChildByNumber(0)->getChildByNumber(0);
        CCountingEditor counting(*root().getElementTreeEditor());
        CSwcEditorHelper helper(root().getElementFactory(), &counting, nullptr);
        const RcElementPtr first = segment->getChildByNumber(0);
        EXPECT_TRUE(helper.selectElements(first, first));
        // With the same element at both ends, a second command to fill the range would add
        // nothing.
        EXPECT_EQ(counting.modes, (std::vector<std::string> { "set" }));
        EXPECT_TRUE(helper.selectElements(first, segment->getChildByNumber(2)));
        // The list goes on from the first selection. The range adds two commands: one sets the
        // start, the other fills up to the end.
        EXPECT_EQ(counting.modes, (std::vector<std::string> { "set", "set", "fill" }));
        // Asked of the real editor, this shows that the fill also took in the stitch between the
        // two ends.
        EXPECT_EQ(root().getElementTreeEditor()->getSelection().size(), 3);
    }

    TEST_F(CSwcEditorTest, TheTwoStitchSplitAddsAThirdStitchOnlyToTwoStitchSegments)
    {
        // The step (1.5, 2.0) becomes (0, 2.0) followed by (1.5, 0), so the end point stays the
        // same. The segment that already has three stitches comes back unchanged, still with a
        // true result.
        struct {
            std::vector<CXY> steps;
            std::vector<float> ys;
        } const cases[] = {
            { { { 0.0F, 0.0F }, { 1.5F, 2.0F } }, { 0.0F, 2.0F, 0.0F } },
            { { { 0.0F, 0.0F }, { 1.5F, 2.0F }, { 0.0F, 1.0F } }, { 0.0F, 2.0F, 1.0F } },
        };
        CSwcEditorHelper helper(root().getElementFactory(), root().getElementTreeEditor(), nullptr);
        for (const auto& c : cases) {
            const RcElementPtr segment = tree(c.steps)->getChildByNumber(0)->getChildByNumber(0);
            EXPECT_TRUE(helper.splitTwoStitches(segment));
            EXPECT_EQ(ysOf(segment), c.ys);
        }
        const RcElementPtr split = tree(cases[0].steps)->getChildByNumber(0)->getChildByNumber(0);
        helper.splitTwoStitches(split);
        EXPECT_FLOAT_EQ(split->getChildByNumber(1)->getX(), 0.0F);
        EXPECT_FLOAT_EQ(split->getChildByNumber(2)->getX(), 1.5F);
        // The added sideways stitch carries this flag; markSkippedStitches() in the long-stitch
        // code takes it off again from the third child on.
        EXPECT_TRUE(hasTrueFlag(split->getChildByNumber(2).get(), PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC));
    }

    // A segment of three source stitches left with one stitch is rebuilt from
    // its sources when the skip count (its value, or its maximum when it has
    // none) reaches two; a count whose value is below that is elongated as
    // any other, whatever its maximum. Count 2 skips two stitches in every
    // run, the last one of a run carrying the first stitch's position.
    TEST_F(CSwcEditorTest, AThreeStitchSegmentIsRebuiltFromItsSourcesWhenTheSkipCountCoversIt)
    {
        // In the first case the pair 1.0, 2.0 is sewn three times. Between the rounds the first
        // stitch's 0.5 is added to the 2.0, which gives 2.5. The second case returns the plain
        // sources and the third keeps its single stitch.
        const struct {
            const char* name;
            // Each variant goes into just one parameter, which takes it over. The one made without
            // an argument stands for a count that has no value, so the maximum decides.
            PARI::CVariant* value;
            std::int32_t max;
            std::vector<float> ys;
            std::vector<bool> skipped;
        } cases[] = {
            { "value 2", new PARI::CVariant(2), 10, { 0.5F, 1.0F, 2.5F, 1.0F, 2.5F, 1.0F, 2.0F },
                { false, true, true, false, true, true, false } },
            { "no value, maximum 2", new PARI::CVariant(), 2, { 0.5F, 1.0F, 2.0F }, { false, false, false } },
            { "value 0, maximum 10", new PARI::CVariant(0), 10, { 0.5F }, { false } },
        };
        for (const auto& c : cases) {
            const RcElementPtr pattern = tree({ { 0.0F, 0.5F }, { 0.0F, 1.0F }, { 0.0F, 2.0F } })->getChildByNumber(0);
            pattern->addPropertyParameter(floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 2.0F).get());
            pattern->addPropertyParameter(
                PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SKIP_STITCHES_COUNT, c.value, new PARI::CVariant(0),
                                        new PARI::CVariant(c.max)))
                    .get());
            const RcElementPtr segment = pattern->getChildByNumber(0);
            // The source stitches are kept apart from the children. They must be there before the
            // children are removed, since the rebuild has nothing else to work from.
            ASSERT_EQ(CSwcEditorHelper::sourceActionsOf(segment)->size(), 3);
            // The higher index goes first. Removing child 1 first would move the last stitch down
            // to index 1, and child 2 would no longer exist.
            segment->removeChild(segment->getChildByNumber(2).get());
            segment->removeChild(segment->getChildByNumber(1).get());
            CSwcEditorElongationAndDensity editor(supplier(), root().getUspStitchManager(), &root());
            editor.execute(-1, true);
            EXPECT_EQ(ysOf(segment), c.ys) << c.name;
            std::vector<bool> skipped;
            for (std::int32_t i = 0; i < segment->getChildCount(); ++i)
                skipped.push_back(hasTrueFlag(segment->getChildByNumber(i).get(), PARI::SEW_ACTION_SKIP));
            EXPECT_EQ(skipped, c.skipped) << c.name;
        }
    }

    TEST_F(CSwcEditorTest, AFailedSegmentFailsTheElongationButTheOthersAreStillDone)
    {
        RcElementPtr combination = tree({ { 0.0F, 0.0F }, { 0.0F, 1.0F }, { 0.0F, 1.0F } });
        const RcElementPtr pattern = combination->getChildByNumber(0);
        pattern->addPropertyParameter(floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 2.0F).get());
        // A first segment of one stitch cannot be restored in style 0.
        AElement* single = root().getElementFactory()->createSegment();
        // The segment that fails is put in front, so the elongation meets it before the good one.
        // Stopping at the first failure would leave the second segment undivided.
        pattern->insertChild(single, 0);
        single->addChild(root().getElementFactory()->createAction());
        single->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_STYLE, 0).get());
        CSwcEditorElongationAndDensity editor(supplier(), root().getUspStitchManager(), &root());
        EXPECT_FALSE(editor.execute(-1, true));
        // The second segment is divided by the factor all the same.
        EXPECT_EQ(ysOf(pattern->getChildByNumber(1)), (std::vector<float> { 0.0F, 1.0F, 1.0F, 1.0F, 1.0F }));
    }

} // namespace
} // namespace USP::test

namespace USP::test {
namespace {

    TEST_F(CSwcEditorTest, ATripleStitchSewsEachStepForthBackAndForthAndKeepsTheSegmentsEnd)
    {
        RcElementPtr combination = tree({ { 0.0F, 0.0F }, { 0.5F, 1.0F }, { -0.5F, 1.0F } });
        const RcElementPtr segment = combination->getChildByNumber(0)->getChildByNumber(0);
        CSwcEditorHelper helper(root().getElementFactory(), root().getElementTreeEditor(), nullptr);
        EXPECT_TRUE(helper.rebuildTripleStitches(segment, intParameter(PARI::SEW_PATTERN_TRIPLE_STITCH, 1)));
        // After the first stitch, each step s turns into s, -s, s. Its sum is s again, so two
        // steps give 1 + 2 * 3 = 7 stitches and the end stays at Y = 2.
        EXPECT_EQ(ysOf(segment), (std::vector<float> { 0.0F, 1.0F, -1.0F, 1.0F, 1.0F, -1.0F, 1.0F }));
        double x = 0.0;
        for (std::int32_t i = 0; i < segment->getChildCount(); ++i)
            x += segment->getChildByNumber(i)->getX();
        EXPECT_NEAR(x, 0.0, 1e-6);
        // Without the pattern's triple stitch nothing changes.
        const RcElementPtr plain = tree({ { 0.0F, 0.0F }, { 0.5F, 1.0F } })->getChildByNumber(0)->getChildByNumber(0);
        // The value 0 counts as success with nothing to do, not as a failure.
        EXPECT_TRUE(helper.rebuildTripleStitches(plain, intParameter(PARI::SEW_PATTERN_TRIPLE_STITCH, 0)));
        EXPECT_EQ(plain->getChildCount(), 2);
    }

} // namespace
} // namespace USP::test

namespace USP::test {
namespace {

    TEST_F(CSwcEditorTest, TheSatinRepeatFollowsEachZigZagPairWithMorePairsOverTheSameLength)
    {
        // The first count is 5 source stitches and one extra pair, 7. The second is 6 source
        // stitches and, at the factor 3, two extra pairs for each of two zigzag pairs: 6 + 2 * 2 *
        // 2 = 14.
        struct {
            std::vector<CXY> column;
            std::int32_t factor;
            std::int32_t children;
        } const cases[] = {
            { { { 0.0F, 0.0F }, { 1.0F, 1.0F }, { -1.0F, 1.0F }, { 1.0F, 1.0F }, { -1.0F, 0.5F } }, 2, 7 },
            { { { 0.0F, 0.0F }, { 1.0F, 1.0F }, { -1.0F, 1.0F }, { 1.0F, 1.0F }, { -1.0F, 1.0F }, { 0.0F, 0.5F } }, 3,
                14 },
        };
        for (const auto& c : cases) {
            RcElementPtr combination = tree(c.column);
            const RcElementPtr pattern = combination->getChildByNumber(0);
            pattern->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_FACTOR, c.factor).get());
            pattern->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_STYLE, 1).get());
            CSwcEditorElongationByIntegerOnly editor(supplier(), root().getUspStitchManager(), &root());
            EXPECT_TRUE(editor.executeAll());
            const RcElementPtr segment = pattern->getChildByNumber(0);
            EXPECT_EQ(segment->getChildCount(), c.children) << c.factor;
            double y = 0.0, sourceY = 0.0;
            for (std::int32_t i = 0; i < segment->getChildCount(); ++i)
                y += segment->getChildByNumber(i)->getY();
            for (const CXY& step : c.column)
                sourceY += step.y;
            // More pairs must not make the column longer, so the Y steps still add up to 3.5 in
            // the first case and 4.5 in the second.
            EXPECT_NEAR(y, sourceY, 1e-5) << c.factor;
        }
    }

} // namespace
} // namespace USP::test

namespace USP::test {
namespace {

    // Turns the relative steps into positions by a running sum, so the last entry is the X where
    // the segment ends.
    std::vector<double> absoluteXs(const RcElementPtr& segment)
    {
        std::vector<double> xs;
        double x = 0.0;
        for (std::int32_t i = 0; i < segment->getChildCount(); ++i)
            xs.push_back(x += segment->getChildByNumber(i)->getX());
        return xs;
    }

    // A column whose right side widens: (0,0) (1,1) (0,2) (1.5,3) (0,4).
    TEST_F(CSwcEditorTest, TheSatinStitchesLieOnTheSourceOutlineAtTheirHeight)
    {
        // The column is 4.0 high, and at the density 0.5 that makes 9 stitches. The right edge
        // runs from (1, 1) to (1.5, 3), so at the height 1.5 it is at 1 + 0.5 * 0.5 / 2 = 1.125,
        // and at 2.5 it is at 1.375. At 3.5 the edge already falls towards the end, which gives
        // 0.75.
        struct {
            float firstX;
            float factorX; // 0: one-dimension
            bool factorY;
            std::vector<double> xs;
        } const cases[] = {
            { 0.0F, 0.0F, false, { 0.0, 0.5, 0.0, 1.125, 0.0, 1.375, 0.0, 0.75, 0.0 } },
            // The X factor widens the first stitch and every new one; the
            // column still ends where its source ends.
            { 0.5F, 2.0F, true, { 1.0, 2.0, 1.0, 3.25, 1.0, 3.75, 1.0, 2.5, 0.5 } },
            // Without a Y factor the column keeps its source stitches.
            { 0.0F, 2.0F, false, { 0.0, 1.0, 0.0, 1.5, 0.0 } },
        };
        for (const auto& c : cases) {
            RcElementPtr combination
                = tree({ { c.firstX, 0.0F }, { 1.0F, 1.0F }, { -1.0F, 1.0F }, { 1.5F, 1.0F }, { -1.5F, 1.0F } });
            const RcElementPtr pattern = combination->getChildByNumber(0);
            // The two forms read different parameters: separate X and Y factors with a satin
            // density here, one size factor with the stitch density in the other branch.
            if (c.factorX > 0.0F) {
                pattern->addPropertyParameter(floatParameter(PARI::SEW_ELONGATION_X, c.factorX).get());
                if (c.factorY)
                    pattern->addPropertyParameter(floatParameter(PARI::SEW_ELONGATION_Y, 1.0F).get());
                pattern->addPropertyParameter(floatParameter(PARI::SEW_ELONGATION_SATIN_DENSITY, 0.5F).get());
            } else {
                pattern->addPropertyParameter(floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0F).get());
                pattern->addPropertyParameter(floatParameter(PARI::SEW_STITCH_DENSITY, 0.5F).get());
            }
            pattern->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_STYLE, 1).get());
            CSwcEditorElongationAndDensity editor(supplier(), root().getUspStitchManager(), &root());
            EXPECT_TRUE(editor.execute(-1, true));
            const RcElementPtr segment = pattern->getChildByNumber(0);
            const std::vector<double> xs = absoluteXs(segment);
            // The loop below indexes both lists by the same i, so a differing length has to end
            // the test here.
            ASSERT_EQ(xs.size(), c.xs.size()) << c.factorX;
            for (std::size_t i = 0; i < xs.size(); ++i)
                EXPECT_NEAR(xs[i], c.xs[i], 1e-4) << c.factorX << " stitch " << i;
            // The finished pattern's working copies are the new stitches.
            ASSERT_EQ(segment->getActionCopyCount(), segment->getChildCount());
            for (std::int32_t i = 0; i < segment->getChildCount(); ++i)
                EXPECT_FLOAT_EQ(segment->getActionCopy(i)->getX(), segment->getChildByNumber(i)->getX()) << i;
        }
    }

    TEST_F(CSwcEditorTest, AnIndexElongatesThatPatternOnly)
    {
        // A lateral stitch of 3 mm is divided into two at the factor 2.
        RcElementPtr made
            = makeCombination(*root().getElementFactory(), { { 0.0F, 3.0F }, { 0.0F, 3.0F }, { 0.0F, 3.0F } });
        for (std::int32_t p = 0; p < 3; ++p)
            made->getChildByNumber(p)->addPropertyParameter(
                floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 2.0F).get());
        root().getElementTreeEditor()->setCombination(made);
        CSwcEditorElongationAndDensity editor(supplier(), root().getUspStitchManager(), &root());
        // An index of 0 or more picks one pattern. Its second stitch becomes two, so it counts 3
        // stitches while the other two patterns still have 2.
        EXPECT_TRUE(editor.execute(2, true));
        std::vector<std::int32_t> counts;
        for (std::int32_t p = 0; p < 3; ++p)
            counts.push_back(made->getChildByNumber(p)->getChildByNumber(0)->getChildCount());
        EXPECT_EQ(counts, (std::vector<std::int32_t> { 2, 2, 3 }));
    }

    TEST_F(CSwcEditorTest, TheElongationKeepsTheFactorOfThePatternsLinkOnly)
    {
        // Without a control link the factor falls back to 1.0 once it has been applied; with a
        // link the pattern keeps 2.0.
        struct {
            bool linked;
            double kept;
        } const cases[] = { { false, 1.0 }, { true, 2.0 } };
        for (const auto& c : cases) {
            RcElementPtr made = makeCombination(*root().getElementFactory(), { { 0.0F, 3.0F } });
            const RcElementPtr pattern = made->getChildByNumber(0);
            const PARI::CParameterPtr factor = floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 2.0F);
            pattern->addPropertyParameter(factor.get());
            // The link is built on the same parameter object that the pattern already carries as
            // its property.
            if (c.linked)
                pattern->addControlLink(PARI::SEW_ELONGATION_SIZE_FACTOR, link(factor));
            root().getElementTreeEditor()->setCombination(made);
            CSwcEditorElongationAndDensity editor(supplier(), root().getUspStitchManager(), &root());
            EXPECT_TRUE(editor.execute(-1, true));
            EXPECT_EQ(pattern->getChildByNumber(0)->getChildCount(), 3) << "elongated either way";
            EXPECT_DOUBLE_EQ(pattern->getElongationSizeFactor(), c.kept) << c.linked;
        }
    }

    TEST_F(CSwcEditorTest, TheElongationIsTimedFromStartToEnd)
    {
        tree({ { 0.0F, 0.0F }, { 0.0F, 3.0F } });
        // The records are cleared after the level is raised and the tree is built, so only what
        // the elongation writes is counted.
        getTraceArea().setLevel(TCSI::eTraceInfo);
        trace.records.clear();
        CSwcEditorElongationAndDensity editor(supplier(), root().getUspStitchManager(), &root());
        EXPECT_TRUE(editor.execute(-1, true));
        // Taken back before anything is compared, so that the raised level does not last into the
        // following tests.
        getTraceArea().resetLevel();
        std::vector<bool> ends;
        for (const std::string& record : trace.records) {
            // The search text must match the record letter for letter, and it names the run
            // differently from the class used here.
            if (record.find("Time: ") != std::string::npos
                && record.find("USP::CSwcEditorStitchDensity::execute()") != std::string::npos)
                ends.push_back(record.find(" delayed ") != std::string::npos);
        }
        // Exactly two records are expected: the start, without a delay, and then the end, which
        // reports one.
        EXPECT_EQ(ends, (std::vector<bool> { false, true }));
    }

    // The two lines of the elongation's work go out as processing lines.
    TEST_F(CSwcEditorTest, TheElongationWritesItsWorkAsProcessingLines)
    {
        const RcElementPtr pattern = tree({ { 0.0F, 0.0F }, { 1.0F, 1.5F }, { -1.0F, 1.5F } })->getChildByNumber(0);
        pattern->addPropertyParameter(floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0F).get());
        pattern->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_STYLE, 1).get());
        getTraceArea().setLevel(TCSI::eTraceInfo);
        trace.records.clear();
        CSwcEditorElongationAndDensity editor(supplier(), root().getUspStitchManager(), &root());
        EXPECT_TRUE(editor.execute(-1, true));
        getTraceArea().resetLevel();
        std::vector<std::int32_t> kinds;
        for (const std::string& record : trace.records) {
            // The size is tested first because the kind is read from byte 5. The double spaces are
            // part of the searched texts and have to stay.
            if (record.size() > 5
                && (record.find("CSwcEditorElongation::execute()  aufgerufen") != std::string::npos
                    || record.find("elongateAccordingSatinStyle(...)  aElongationFactor = ") != std::string::npos))
                kinds.push_back(static_cast<unsigned char>(record[5]));
        }
        // One line comes from the start of the run and one from the single satin segment, so a
        // second satin segment in the tree would change this count.
        EXPECT_EQ(kinds, (std::vector<std::int32_t> { TCSI::eKindProcessing, TCSI::eKindProcessing }));
    }

    TEST_F(CSwcEditorTest, TheDivisionKeepsEachSegmentsEndWhenTheNextOneStartsAside)
    {
        RcElementPtr combination = tree({ { 0.0F, 0.0F }, { 0.5F, 1.0F }, { -0.5F, 1.0F } });
        const RcElementPtr pattern = combination->getChildByNumber(0);
        pattern->addPropertyParameter(floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 2.0F).get());
        AElement* second = root().getElementFactory()->createSegment();
        pattern->addChild(second);
        // The second segment starts 1.2 to the side and ends at 1.2 + 0.3 = 1.5. That sideways
        // start must not leak into the end of the first segment, which stays at 0.
        for (const CXY& step : { CXY { 1.2F, 0.0F }, CXY { 0.3F, 1.0F }, CXY { 0.0F, 1.0F } }) {
            AElement* action = root().getElementFactory()->createAction();
            action->setX(step.x);
            action->setY(step.y);
            second->addChild(action);
        }
        CSwcEditorElongationAndDensity editor(supplier(), root().getUspStitchManager(), &root());
        EXPECT_TRUE(editor.execute(-1, true));
        EXPECT_NEAR(absoluteXs(pattern->getChildByNumber(0)).back(), 0.0, 1e-5);
        EXPECT_NEAR(absoluteXs(pattern->getChildByNumber(1)).back(), 1.5, 1e-5);
        EXPECT_EQ(ysOf(pattern->getChildByNumber(1)), (std::vector<float> { 0.0F, 1.0F, 1.0F, 1.0F, 1.0F }));
    }

    TEST_F(CSwcEditorTest, TheIntegerRepeatMovesTheLastStitchByTheReferenceElement)
    {
        // The X steps of both columns add up to 0, so any X left at the end has to come from the
        // reference element.
        struct {
            std::int32_t style;
            std::vector<CXY> steps;
        } const cases[] = {
            { 2, { { 0.0F, 0.0F }, { 0.3F, 1.0F }, { -0.3F, 1.0F }, { 0.0F, 1.5F } } },
            { 1, { { 0.0F, 0.0F }, { 1.0F, 1.0F }, { -1.0F, 1.0F }, { 1.0F, 1.0F }, { -1.0F, 0.5F } } },
        };
        for (const auto& c : cases) {
            RcElementPtr combination = tree(c.steps);
            const RcElementPtr pattern = combination->getChildByNumber(0);
            pattern->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_FACTOR, 3).get());
            pattern->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_STYLE, c.style).get());
            CSwcEditorElongationByIntegerOnly editor(supplier(), root().getUspStitchManager(), &root());
            // The reference belongs to no tree; only its X of 0.6 matters to the comparison below.
            RcElementPtr reference(root().getElementFactory()->createAction());
            reference->setX(0.6F);
            // It has to be set on the editor's own helper before the run, since executeAll() takes
            // no argument through which it could be passed.
            editor.getHelper().setCurrentElement(reference);
            EXPECT_TRUE(editor.executeAll());
            const RcElementPtr segment = pattern->getChildByNumber(0);
            EXPECT_NEAR(absoluteXs(segment).back(), 0.6, 1e-5) << c.style;
            // Only the plain repeat splits a stitch into equal parts, here 0.6 / 3 = 0.2 for each
            // of the last three. The satin style adds zigzag pairs instead, so only its end is
            // compared.
            if (c.style == 2) {
                // The moved last stitch is sewn three times like the others.
                for (std::int32_t i = segment->getChildCount() - 3; i < segment->getChildCount(); ++i)
                    EXPECT_NEAR(segment->getChildByNumber(i)->getX(), 0.2, 1e-6) << i;
            }
        }
    }

} // namespace
} // namespace USP::test

#include "parameters/pari/paramids.h"
#include "usp/testing/cprocessorfronttest.h"
#include "usp/testing/usptestsupport.h"
#include "usp/usp/cswccombinationsupplier.h"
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

    struct CXY {
        float x;
        float y;
    };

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
            if (IElementTreeEditor* editor = root().getElementTreeEditor())
                editor->setCombination(RcElementPtr());
            mFacade.reset();
            CUspTest::TearDown();
        }
        IUspManager& root() { return *mFacade->getRoot(); }
        CSwcCombinationSupplier* supplier()
        {
            return dynamic_cast<CSwcCombinationSupplier*>(root().getUspStitchManager()->getCurrentSupplier());
        }
        // One pattern of one segment with the steps; the tree the editor
        // works on.
        RcElementPtr tree(const std::vector<CXY>& steps)
        {
            RcElementPtr made = makeCombination(*root().getElementFactory(), { std::vector<float>(steps.size()) });
            const RcElementPtr segment = made->getChildByNumber(0)->getChildByNumber(0);
            for (std::size_t i = 0; i < steps.size(); ++i) {
                segment->getChildByNumber(static_cast<std::int32_t>(i))->setX(steps[i].x);
                segment->getChildByNumber(static_cast<std::int32_t>(i))->setY(steps[i].y);
            }
            root().getElementTreeEditor()->setCombination(made);
            return made;
        }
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
        const std::vector<CXY> seven(7, CXY { 0.0F, 1.0F });
        const PARI::CParameterPtr k = intParameter(PARI::SEW_SKIP_STITCHES_COUNT, 2);
        double offset = 0.0;

        RcElementPtr merged = tree(seven)->getChildByNumber(0)->getChildByNumber(0);
        CSwcEditorLongstitchSmart smart;
        EXPECT_TRUE(smart.mergeLongStitches(merged, k, offset));
        EXPECT_EQ(ysOf(merged), (std::vector<float> { 1.0F, 3.0F, 3.0F }));
        // Without a count nothing changes.
        EXPECT_TRUE(smart.mergeLongStitches(merged, intParameter(PARI::SEW_SKIP_STITCHES_COUNT, 0), offset));
        EXPECT_EQ(merged->getChildCount(), 3);

        RcElementPtr marked = tree(seven)->getChildByNumber(0)->getChildByNumber(0);
        CSwcEditorLongstitchClassic classic;
        EXPECT_TRUE(classic.markSkippedStitches(marked, k, offset));
        std::vector<std::int32_t> sewn;
        for (std::int32_t i = 0; i < marked->getChildCount(); ++i)
            if (!hasTrueFlag(marked->getChildByNumber(i).get(), PARI::SEW_ACTION_SKIP))
                sewn.push_back(i);
        EXPECT_EQ(sewn, (std::vector<std::int32_t> { 0, 3, 6 }));
    }

    TEST_F(CSwcEditorTest, TheHelperHasTheDefaultLimitsAndMeasuresDirectionsFromPlusY)
    {
        CSwcEditorHelper helper(root().getElementFactory(), root().getElementTreeEditor(), nullptr);
        helper.readLimits();
        EXPECT_EQ(std::vector<double>({ helper.getSmallestX(), helper.getLargestX(), helper.getSmallestY(),
                      helper.getLargestY() }),
            std::vector<double>({ -4.5, 4.5, -5.0, 5.0 }));
        struct {
            double x, y, degrees;
        } const cases[] = { { 0, 2, 0 }, { -2, 0, 90 }, { 0, -2, 180 }, { 2, 0, 270 }, { 0, 0, 180 }, { -1, 1, 45 } };
        for (const auto& c : cases)
            EXPECT_NEAR(CSwcEditorHelper::getDirection(c.x, c.y), c.degrees, 1e-9) << c.x << "," << c.y;
    }

    TEST_F(CSwcEditorTest, AConnectingPatternTakesLengthAndDirectionOfTheShift)
    {
        RcElementPtr combination = tree({ { 0.0F, 1.0F }, { 0.0F, 1.0F } });
        const RcElementPtr connecting = combination->getChildByNumber(0);
        connecting->addPropertyParameter(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0F).get());
        connecting->getChildByNumber(0)->addPropertyParameter(floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 0.0F).get());
        CSwcEditorConnectingStitches editor(supplier(), root().getUspStitchManager(), &root());
        struct {
            std::int32_t x, y;
            double length, angle;
        } const cases[] = { { 3000, 4000, 5.0, -1 }, { 0, 2000, 2.0, 0 }, { -2000, 0, 2.0, 90 }, { 0, 0, 0.0, 180 } };
        for (const auto& c : cases) {
            editor.updateConnectingPattern(c.x, c.y, connecting, 0, 0, false);
            const PARI::CParameterPtr amount = connecting->getChildByNumber(0)->getProperty(PARI::SEW_MM_COUNTER_AMOUNT);
            EXPECT_NEAR(amount->getValue(PARI::LAYER_TEMP, false)->getDouble(), c.length, 1e-6);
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
        EXPECT_FALSE(editor.applyPatternOffsetChange(empty, changed, leading, trailing));
        EXPECT_EQ(empty->getId(), PARI::SEW_CHANGE_PATTERN_OFFSET_X);
        EXPECT_EQ(combination->getChildCount(), 1);
    }

    TEST_F(CSwcEditorTest, TheIntegerRepeatSewsEachStitchThreeTimesAndEndsWhereTheSourceEnds)
    {
        RcElementPtr combination
            = tree({ { 0.0F, 0.0F }, { 0.3F, 1.0F }, { -0.3F, 1.0F }, { 0.0F, 2.0F }, { 0.0F, 1.5F } });
        combination->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_ELONGATION_FACTOR, 3).get());
        CSwcEditorElongationByIntegerOnly editor(supplier(), root().getUspStitchManager(), &root());
        EXPECT_TRUE(editor.executeAll());
        const RcElementPtr segment = combination->getChildByNumber(0)->getChildByNumber(0);
        ASSERT_EQ(segment->getChildCount(), 13);
        double x = 0.0, y = 0.0;
        for (std::int32_t i = 0; i < 13; ++i) {
            x += segment->getChildByNumber(i)->getX();
            y += segment->getChildByNumber(i)->getY();
        }
        EXPECT_NEAR(x, 0.0, 1e-5);
        EXPECT_NEAR(y, 5.5, 1e-5);
        for (std::int32_t i = 1; i <= 3; ++i)
            EXPECT_NEAR(segment->getChildByNumber(i)->getY(), 1.0 / 3.0, 1e-6) << i;
        EXPECT_TRUE(editor.isPatternElongated(combination->getChildByNumber(0), 0));
        // Already elongated: a second run changes nothing.
        EXPECT_TRUE(editor.executeAll());
        EXPECT_EQ(segment->getChildCount(), 13);
    }

    TEST_F(CSwcEditorTest, ASatinColumnIsRespacedToTheDensity)
    {
        EXPECT_DOUBLE_EQ(CSwcEditorElongator::limitDensity(0.01), 0.05);
        EXPECT_DOUBLE_EQ(CSwcEditorElongator::limitDensity(-0.02), 0.05);
        struct {
            std::vector<CXY> column;
            float density;
            std::int32_t children;
            float written;
        } const cases[] = {
            { { { 0.0F, 0.0F }, { 1.0F, 1.5F }, { -1.0F, 1.5F } }, 0.5F, 7, 0.5F },
            { { { 0.0F, 0.0F }, { 1.0F, 1.0F }, { -1.0F, 1.0F }, { 1.0F, 1.0F } }, 0.5F, 8, 0.5F },
            { { { 0.0F, 0.0F }, { 1.0F, 0.3F }, { -1.0F, 0.3F } }, 0.4F, 3, 0.3F },
        };
        for (const auto& c : cases) {
            RcElementPtr combination = tree(c.column);
            const RcElementPtr pattern = combination->getChildByNumber(0);
            pattern->addPropertyParameter(floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0F).get());
            pattern->addPropertyParameter(floatParameter(PARI::SEW_STITCH_DENSITY, c.density).get());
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
            EXPECT_NEAR(x, sourceX, 1e-3);
        }
    }

} // namespace
} // namespace USP::test

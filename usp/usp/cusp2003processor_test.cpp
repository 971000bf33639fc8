/*
 * Checks the answers of CUsp2003Processor about a stitch combination: titles, positions, counts,
 * subdivisions, rotation, presser foot and length control. The fixture puts the wrapper on top of
 * the processor that the base fixture provides. build() then loads a small tree of patterns,
 * segments and actions into that processor and processes it. The tests change properties or links
 * on the kept tree afterwards and ask the wrapper again, without loading the tree a second time.
 */
#include "usp/usp/cusp2003processor.h"

#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/testing/cprocessortest.h"

#include <gtest/gtest.h>

namespace USP::test {
namespace {

    class CUspProcessorTest : public CProcessorTest {
    protected:
        void SetUp() override
        {
            // The base fixture has to go first: it supplies mProcessor, and the wrapper is
            // constructed on that raw pointer.
            CProcessorTest::SetUp();
            mWrapper = std::make_unique<CUsp2003Processor>(mProcessor.get());
        }
        void TearDown() override
        {
            // Reverse order of SetUp: the wrapper goes before the base fixture tears down the
            // processor it was built on.
            mWrapper.reset();
            CProcessorTest::TearDown();
        }
        // Patterns of the given kinds (0 for none), each of two segments of
        // three actions; processed, in combination mode when asked.
        void build(const std::vector<std::int32_t>& kinds, bool combinationMode = false)
        {
            setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false),
                boolParameter(PARI::SEW_MODE_IS_COMBINATION, combinationMode) });
            m_tree = RcTestElementPtr(new CTestElement(1, "C"));
            for (std::int32_t kind : kinds) {
                // The count is read before the pattern is added, so the titles run P0, P1, P2 and
                // match the indexes.
                CTestElement* pattern = m_tree->addPattern("P" + std::to_string(m_tree->getChildCount()));
                pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
                // Kind 0 leaves the property absent instead of storing a zero, so the tests also
                // cover patterns without any kind.
                if (kind != 0)
                    pattern->setProperty(intParameter(PARI::SEW_PATTERN_TYPE, kind));
                for (const char* name : { "S0", "S1" }) {
                    CTestElement* segment = pattern->addSegment(name);
                    for (int i = 0; i < 3; ++i)
                        segment->addAction(0.0, 1.0);
                }
            }
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
            ASSERT_TRUE(mProcessor->process(0));
        }
        static PARI::CParameterPtr textParameter(PARI::PARAM_ID id, const char* text)
        {
            // The std::string is spelled out because a bare character pointer could also convert
            // to bool, which CVariant accepts too.
            return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(std::string(text))));
        }

        std::unique_ptr<CUsp2003Processor> mWrapper;
    };

    // The refusals differ in what they do to their outputs: the title is overwritten with a
    // placeholder although the call returns false, the counts become -1, while the position text
    // and the subdivision index keep what the caller put in.
    TEST_F(CUspProcessorTest, WithoutACombinationEveryQuestionSaysSo)
    {
        setUpWith({});
        std::string title = "kept";
        EXPECT_FALSE(mWrapper->getCombinationTitle(title));
        EXPECT_EQ(title, "no combination loaded....");
        std::string text = "kept";
        mWrapper->describePosition(text, 0, 0, 0);
        EXPECT_EQ(text, "kept");
        std::int32_t p = 0, s = 0, a = 0;
        mWrapper->getElementCounts(p, s, a);
        EXPECT_EQ(std::vector<std::int32_t>({ p, s, a }), std::vector<std::int32_t>({ -1, -1, -1 }));
        EXPECT_FALSE(mWrapper->rewind(0, 0, 0, 0));
        std::int32_t index = 3;
        EXPECT_FALSE(mWrapper->findPreviousSubdivision(index));
        EXPECT_EQ(index, 3);
        PARI::CRwParamSet set;
        EXPECT_FALSE(mWrapper->collectControlLinkParameters(&set));
        EXPECT_FALSE(mWrapper->collectControlLinkParameters(nullptr));
        EXPECT_FALSE(mWrapper->hasLengthControl(0));
        EXPECT_FALSE(mWrapper->isRotatedOrDistorted(false));
    }

    // Indexes are printed from zero beside the count of their level, so segment 1 of two reads
    // 1/2. A level that is out of range ends the text there.
    TEST_F(CUspProcessorTest, ThePositionIsDescribedLevelByLevel)
    {
        build({ 0, 0 });
        std::string text;
        mWrapper->describePosition(text, 0, 1, 2);
        EXPECT_EQ(text, "title: C: C  P: idx=   0/2  P0  S: idx=   1/2  S1  A: idx=   2/3  action");
        // Pattern 5 does not exist among two, so only the title remains, even though segment 0 and
        // action 0 would be valid numbers.
        mWrapper->describePosition(text, 5, 0, 0);
        EXPECT_EQ(text, "title: C: C");
        mWrapper->describePosition(text, 1, -1, 0);
        EXPECT_EQ(text, "title: C: C  P: idx=   1/2  P1");
    }

    // A pattern of kind 35 separates subdivisions. Searching back yields the pattern just after
    // the separator, searching forward the one just before it.
    TEST_F(CUspProcessorTest, SubdivisionsAreFoundAtPatternsOfKind35)
    {
        build({ 0, 35, 0, 0, 0 });
        // With the separator at 1, searching back from 3 gives 2 and searching forward from 0
        // stays at 0. Without a separator ahead, a forward search from 2 ends on the last pattern,
        // 4, and returns false. A start beyond the end, 7, is left alone.
        const struct {
            bool previous;
            std::int32_t from;
            bool found;
            std::int32_t to;
        } table[] = { { true, 3, true, 2 }, { true, 0, false, 0 }, { true, -2, false, 0 }, { false, 0, true, 0 },
            { false, 2, false, 4 }, { false, 7, false, 7 }, { false, -1, true, 0 } };
        for (const auto& row : table) {
            // The index is both input and output, so each row works on its own copy.
            std::int32_t index = row.from;
            EXPECT_EQ(row.previous ? mWrapper->findPreviousSubdivision(index) : mWrapper->findNextSubdivision(index),
                row.found)
                << row.previous << " " << row.from;
            EXPECT_EQ(index, row.to) << row.previous << " " << row.from;
        }
        // With the separator at 2, a forward search from 0 has to move to 1, which the first tree
        // could not show.
        build({ 0, 0, 35 });
        std::int32_t index = 0;
        EXPECT_TRUE(mWrapper->findNextSubdivision(index));
        EXPECT_EQ(index, 1);
    }

    TEST_F(CUspProcessorTest, TheActionCountGrowsByOneInCombinationMode)
    {
        for (bool combinationMode : { false, true }) {
            build({ 0, 0 }, combinationMode);
            // The position is put on the last pattern and segment first, so the counts are asked
            // for at a valid place.
            ASSERT_TRUE(mWrapper->rewind(1, 1, 1, 0));
            std::int32_t p = 0, s = 0, a = 0;
            mWrapper->getElementCounts(p, s, a);
            EXPECT_EQ(
                std::vector<std::int32_t>({ p, s, a }), std::vector<std::int32_t>({ 2, 2, combinationMode ? 4 : 3 }));
        }
    }

    TEST_F(CUspProcessorTest, ARotationLiesStrictlyInsideTheCircle)
    {
        // Angles within a small tolerance of 0 or 360 count as not rotated: 0.005 and 359.995 do
        // not, 0.02 does.
        const std::pair<float, bool> table[]
            = { { 0.005F, false }, { 359.995F, false }, { 0.02F, true }, { 180.0F, true } };
        for (const auto& row : table) {
            // A fresh tree for each row, so that the link set for the previous angle cannot
            // influence this one.
            build({ 0, 0 });
            m_tree->child(1)->setLink(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, row.first));
            EXPECT_EQ(mWrapper->isRotatedOrDistorted(false), row.second) << row.first;
        }
        build({ 0, 0 });
        m_tree->child(0)->setLink(floatParameter(PARI::SEW_DISTORTION_X, 0.002F));
        EXPECT_TRUE(mWrapper->isRotatedOrDistorted(false));
        // Only the current pattern counts when asked so.
        build({ 0, 0 });
        // The property sits on pattern 1 while the position is on pattern 0, so the two forms of
        // the question must answer differently.
        m_tree->child(1)->setProperty(boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true));
        ASSERT_TRUE(mWrapper->rewind(0, 0, 0, 0));
        EXPECT_FALSE(mWrapper->isRotatedOrDistorted(true));
        EXPECT_TRUE(mWrapper->isRotatedOrDistorted(false));
    }

    TEST_F(CUspProcessorTest, OnePresserFootIsRecommendedOnlyWhenThePatternsAgree)
    {
        // Pattern 1 starts without a recommendation, which does not count as disagreement: the
        // other two both say 1C and that is the answer.
        build({ 0, 0, 0 });
        m_tree->child(0)->setProperty(textParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "1C"));
        m_tree->child(2)->setProperty(textParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "1C"));
        std::string foot;
        EXPECT_TRUE(mWrapper->getPresserFootRecommendation(foot));
        EXPECT_EQ(foot, "1C");
        m_tree->child(1)->setProperty(textParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "20C"));
        foot = "kept";
        EXPECT_FALSE(mWrapper->getPresserFootRecommendation(foot));
        EXPECT_EQ(foot, "kept");
        // A recommendation of another type, as a pattern file may hold one,
        // counts as none.
        m_tree->child(1)->setProperty(intParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, 20));
        EXPECT_TRUE(mWrapper->getPresserFootRecommendation(foot));
        EXPECT_EQ(foot, "1C");
        // Now neither pattern 0 nor pattern 1 has a usable text. The answer is false although
        // pattern 2 still holds 1C.
        m_tree->child(0)->setProperty(floatParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, 1.0F));
        EXPECT_FALSE(mWrapper->getPresserFootRecommendation(foot));
    }

    TEST_F(CUspProcessorTest, LengthControlAndParametersAreFoundBelowAndAboveAPattern)
    {
        build({ 0, 0 });
        // The counter is set on a segment, one level below the pattern that is asked about, so the
        // search has to descend. Index 2 is past the end and answers false.
        m_tree->child(1)->child(1)->setProperty(boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
        EXPECT_FALSE(mWrapper->hasLengthControl(0));
        EXPECT_TRUE(mWrapper->hasLengthControl(1));
        EXPECT_FALSE(mWrapper->hasLengthControl(2));
        m_tree->child(1)->setProperty(intParameter(PARI::SEW_PATTERN_TYPE, 12));
        // The deepest element reached answers, even without the property.
        EXPECT_EQ(valueOf(mWrapper->getParameterAtOrAbove(1, -1, 0, PARI::SEW_PATTERN_TYPE)), 12);
        // Segment 0 and action 0 exist, so the action is the element that answers. It has no kind
        // of its own, and the 12 of its pattern is not used.
        EXPECT_FALSE(mWrapper->getParameterAtOrAbove(1, 0, 0, PARI::SEW_PATTERN_TYPE));
        std::int32_t last = 0;
        EXPECT_TRUE(mWrapper->getLastPatternIndex(last));
        EXPECT_EQ(last, 1);
    }

} // namespace
} // namespace USP::test

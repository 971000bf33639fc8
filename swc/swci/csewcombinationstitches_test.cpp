#include "swc/swci/csewcombinationstitches.h"

#include <gtest/gtest.h>

namespace SWCI {
namespace {

    TEST(CSewCombinationStitches, StartsEmptyWithTheInitialFlagsAndTitles)
    {
        RcSewCombinationStitchesPtr list(new CSewCombinationStitches);
        EXPECT_TRUE(list->hasInterpolatedStitches());
        EXPECT_TRUE(list->isCompleteSnapshot());
        EXPECT_DOUBLE_EQ(list->getLastStretchFactor(), 1.0);
        EXPECT_EQ(list->getTitle(), "(undefined)");
        EXPECT_EQ(list->getPatternCount(), 0);
        EXPECT_STREQ(list->getClassName(), "CSewCombinationStitches");
        CSewSegmentStitches segment(0, 1, "s");
        EXPECT_EQ(segment.getSegmentCount(), -1);
        EXPECT_STREQ(CSewSegmentStitches::CSegmentStitch().getClassName(), "CSegmentStitch");
    }

    TEST(CSewCombinationStitches, BuildsPatternSegmentAndStitchListsAndClearsOnlyThePatterns)
    {
        RcSewCombinationStitchesPtr list(new CSewCombinationStitches);
        list->setTitle("C");
        list->setOrigin(3, 4);
        PARI::CRwParamSet parameters;
        CSewPatternStitches* pattern = list->addPattern(2, 3, parameters, "P");
        EXPECT_EQ(pattern->getPatternIndex(), 2);
        EXPECT_EQ(pattern->getPatternRepeatCount(), 3);
        CSewSegmentStitches* segment = pattern->addSegment(0, 2, "S");
        EXPECT_EQ(pattern->getSegmentCount(), 1);

        // A stitch with no offset and no skip is left out; a skip is kept.
        segment->addStitch(0, 0, 0, 0, false, true, false, false);
        segment->addStitch(0, 0, 0, 0, true, false, false, false);
        segment->addStitch(10, -5, 1, 0, false, false, true, false);
        EXPECT_EQ(segment->getStitchCount(), 2);
        const CSewSegmentStitches::CSegmentStitch* stitch = segment->beginStitches();
        ASSERT_NE(stitch, nullptr);
        EXPECT_TRUE(stitch->isSkip());
        stitch = segment->nextStitch();
        ASSERT_NE(stitch, nullptr);
        EXPECT_EQ(stitch->getXOffset(), 10);
        EXPECT_EQ(stitch->getYOffset(), -5);
        EXPECT_TRUE(stitch->isHidden());
        EXPECT_EQ(segment->nextStitch(), nullptr);

        RcSewPatternStitchesPtr held;
        list->beginPatterns();
        ASSERT_TRUE(list->nextPattern(held));
        EXPECT_EQ(held.get(), pattern);
        EXPECT_FALSE(list->nextPattern(held));
        RcSewSegmentStitchesPtr heldSegment;
        pattern->beginSegments();
        ASSERT_TRUE(pattern->nextSegment(heldSegment));
        EXPECT_EQ(heldSegment.get(), segment);

        // The pattern list outlives the clearing while it is held elsewhere.
        list->clearPatterns();
        EXPECT_EQ(list->getPatternCount(), 0);
        EXPECT_EQ(held->getRefCount(), 1);
        EXPECT_EQ(list->getTitle(), "C");
        EXPECT_EQ(list->getXOriginPos(), 3);
        list->beginPatterns();
        EXPECT_FALSE(list->nextPattern(held));
    }

} // namespace
} // namespace SWCI

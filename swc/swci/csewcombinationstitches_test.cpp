/*
 * Checks the combination, pattern and segment stitch lists together: building and iterating,
 * counting, measuring, stretching, sharing and the round trip through XML. Most tests build a
 * small list with makeList and look at the Y steps with yStepsOf, while toXml and fromXml stream
 * any of the list types to a string and back. Expected numbers are written out by hand, so a
 * change in the arithmetic shows up here.
 */
#include "swc/swci/csewcombinationstitches.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swci/swciregistration.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/tcsi/tracetypes.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace SWCI {
namespace {

    // The title and class names are spelled out instead of taken from the constants, so changing a
    // constant fails the test. A title is part of the written text.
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

    // Follows one pattern from creation to release. The references taken on the way matter,
    // because the end of the test counts them.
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
        // The fifth argument marks the skip and the seventh, used in the next call, the hidden
        // stitch. This record has no offset either and is kept for its skip alone.
        segment->addStitch(0, 0, 0, 0, true, false, false, false);
        segment->addStitch(10, -5, 1, 0, false, false, true, false);
        // Three calls, two records: the first call left nothing behind.
        EXPECT_EQ(segment->getStitchCount(), 2);
        // Two readers walk the same records, each from its own place.
        CSewSegmentStitches::StitchIterator one;
        CSewSegmentStitches::StitchIterator other;
        segment->beginStitches(one);
        segment->beginStitches(other);
        const CSewSegmentStitches::CSegmentStitch* stitch = segment->nextStitch(one);
        ASSERT_NE(stitch, nullptr);
        EXPECT_TRUE(stitch->isSkip());
        // The other reader has not moved yet, so it gets the very record the first one got, by
        // address.
        EXPECT_EQ(segment->nextStitch(other), stitch);
        stitch = segment->nextStitch(one);
        ASSERT_NE(stitch, nullptr);
        EXPECT_EQ(stitch->getXOffset(), 10);
        EXPECT_EQ(stitch->getYOffset(), -5);
        EXPECT_TRUE(stitch->isHidden());
        EXPECT_EQ(segment->nextStitch(one), nullptr);
        // The first reader has reached its end, which must not affect the second: that one still
        // finds the record with the offset 10, -5.
        EXPECT_EQ(segment->nextStitch(other), stitch);

        RcSewPatternStitchesPtr held;
        RcSewPatternStitchesPtr second;
        CSewCombinationStitches::PatternIterator patterns;
        CSewCombinationStitches::PatternIterator morePatterns;
        list->beginPatterns(patterns);
        list->beginPatterns(morePatterns);
        ASSERT_TRUE(list->nextPattern(patterns, held));
        EXPECT_EQ(held.get(), pattern);
        // At the end the pointer passed in keeps its old value, so a caller has to go by the
        // result and not test the pointer for null.
        EXPECT_FALSE(list->nextPattern(patterns, held));
        EXPECT_EQ(held.get(), pattern);
        ASSERT_TRUE(list->nextPattern(morePatterns, second));
        EXPECT_EQ(second.get(), pattern);
        // Released so that held is the last reference outside the list; otherwise the count after
        // clear would be 2.
        second.reset();
        RcSewSegmentStitchesPtr heldSegment;
        CSewPatternStitches::SegmentIterator segments;
        CSewPatternStitches::SegmentIterator moreSegments;
        pattern->beginSegments(segments);
        pattern->beginSegments(moreSegments);
        ASSERT_TRUE(pattern->nextSegment(segments, heldSegment));
        EXPECT_EQ(heldSegment.get(), segment);
        EXPECT_FALSE(pattern->nextSegment(segments, heldSegment));
        EXPECT_EQ(heldSegment.get(), segment);
        RcSewSegmentStitchesPtr otherSegment;
        ASSERT_TRUE(pattern->nextSegment(moreSegments, otherSegment));
        EXPECT_EQ(otherSegment.get(), segment);
        otherSegment.reset();

        // The pattern list outlives the clearing while it is held elsewhere.
        list->clear();
        EXPECT_EQ(list->getPatternCount(), 0);
        // The list has dropped its reference and held is the only one left, which also keeps the
        // plain pointers to the pattern and its segment valid up to here.
        EXPECT_EQ(held->getRefCount(), 1);
        EXPECT_EQ(list->getTitle(), "C");
        EXPECT_EQ(list->getXOriginPos(), 3);
        // The iterator is a plain position and was already past the end, so it is set back to show
        // that the list itself is empty.
        list->beginPatterns(patterns);
        EXPECT_FALSE(list->nextPattern(patterns, held));
    }

    // A combination list of one pattern whose one segment holds the Y steps.
    RcSewCombinationStitchesPtr makeList(std::initializer_list<std::int32_t> ySteps, std::uint16_t repeat = 1)
    {
        RcSewCombinationStitchesPtr list(new CSewCombinationStitches);
        // The repeat goes to the segment; the pattern's own repeat count stays 1. The temporary
        // parameter set may end with this statement, as the pattern keeps its own copy.
        CSewSegmentStitches* segment = list->addPattern(0, 1, PARI::CRwParamSet(), "P")->addSegment(0, repeat, "S");
        // The X step of 100 keeps a Y step of 0 from being left out as a stitch without offset,
        // and makes the X position 100 times the number of stitches.
        for (std::int32_t y : ySteps)
            segment->addStitch(100, y, 0, 0, false, true, false, false);
        return list;
    }

    // Flattens the segments in order, one entry for each stored record; repeat counts are not
    // applied.
    std::vector<std::int32_t> yStepsOf(const CSewPatternStitches& pattern)
    {
        std::vector<std::int32_t> steps;
        for (const RcSewSegmentStitchesPtr& segment : pattern.getSegments())
            for (std::size_t i = 0; i < segment->getRecordCount(); ++i)
                steps.push_back(segment->getRecord(i).getYOffset());
        return steps;
    }

    template <class T> std::string toXml(T& object)
    {
        std::string xml;
        SERI::CStringBufferWriter writer(xml);
        SERI::CObj2XMLStreamer out(&writer);
        out.streamObject(object);
        return xml;
    }

    // The object is not emptied first, so reading into the same one twice adds to it. The result
    // is the state of the streamer after the read.
    template <class T> bool fromXml(T& object, const std::string& xml)
    {
        SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
        SERI::CXML2ObjStreamer in(&reader);
        in.streamObject(object);
        return in.isGood();
    }

    TEST(CSewCombinationStitches, TheStitchCountStopsAtItsLargestValue)
    {
        TCSI::CTestTraceController trace;
        trace.connected = true;
        CSewSegmentStitches segment(0, 1, "S");
        // Two stitches more than the count can show. Each has an X step of 1, so none is left out.
        for (std::int32_t i = 0; i < 65537; ++i)
            segment.addStitch(1, 0, 0, 0, false, false, false, false);
        EXPECT_EQ(segment.getStitchCount(), 65535);
        // Only the count stops; the records go on growing, so loops over the records must use
        // getRecordCount.
        EXPECT_EQ(segment.getRecordCount(), 65537U);
        // An error line for each stitch beyond it: a record's fifth byte is its type.
        EXPECT_EQ(std::count_if(trace.records.begin(), trace.records.end(),
                      [](const std::string& record) {
                          // The size is checked before the fifth byte is read.
                          return record.find("StitchCount stays at 65535") != std::string::npos && record.size() > 4
                              && record[4] == static_cast<char>(TCSI::eTraceError);
                      }),
            2);
    }

    // In the third case the first record only sets x to 300 after the second one is added, and
    // each later pass starts with 100 plus the carried 50 - 100 = -50. The measured x values are
    // 300, 350, 550, 600 and 800, hence a width of 500. Nine Y steps of 10 give the height of 90.
    TEST(CSewCombinationStitches, TheExtentSkipsTheFirstRecordAndCarriesASegmentsLastXStep)
    {
        struct {
            std::uint16_t repeat;
            std::vector<std::pair<std::int32_t, std::int32_t>> records;
            std::int32_t width;
            std::int32_t height;
        } const cases[] = {
            // Two records measure one point: the first X, the sum of the Y steps.
            { 1, { { 300, 200 }, { 500, -700 } }, 0, 500 },
            // Not walked at all: nothing measured.
            { 0, { { 300, 200 }, { 500, -700 }, { 100, 100 } }, 0, 0 },
            // Three passes: the last X step is carried into the next pass.
            { 3, { { 100, 10 }, { 200, 10 }, { 50, 10 } }, 500, 90 },
        };
        for (const auto& c : cases) {
            // The repeat counts differ from row to row, so this value is enough to name the
            // failing one.
            SCOPED_TRACE(c.repeat);
            // A new pattern for each row, since the extent runs over all segments a pattern holds.
            CSewPatternStitches pattern(0, 1, PARI::CRwParamSet(), "P");
            CSewSegmentStitches* segment = pattern.addSegment(0, c.repeat, "S");
            for (const auto& [x, y] : c.records)
                segment->addStitch(x, y, 0, 0, false, false, false, false);
            std::int32_t width = 0;
            std::int32_t height = 0;
            pattern.getExtent(width, height);
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
    }

    // The four bounds are in the order minimum X, minimum Y, maximum X, maximum Y.
    TEST(CSewCombinationStitches, BoundsStartAtTheOriginAndCountsAreByPosition)
    {
        CSewCombinationStitches empty;
        empty.setOrigin(7, -3);
        std::int32_t bounds[4] = {};
        empty.getBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
        EXPECT_EQ(std::vector<std::int32_t>(bounds, bounds + 4), (std::vector<std::int32_t> { 7, -3, 7, -3 }));
        EXPECT_EQ(empty.getStitchCount(0, 0), 0);

        RcSewCombinationStitchesPtr list = makeList({ 50, -200, 40 });
        list->getBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
        // The steps lead through (100, 50), (200, -150) and (300, -110). The minimum X of 0 comes
        // from the origin, not from a stitch.
        EXPECT_EQ(std::vector<std::int32_t>(bounds, bounds + 4), (std::vector<std::int32_t> { 0, -150, 300, 50 }));
        EXPECT_EQ(list->getStitchCount(0, 0), 3);
        // A missing segment and a missing pattern both count as 0, so the result doesn't tell them
        // from an empty segment.
        EXPECT_EQ(list->getStitchCount(0, 1), 0);
        EXPECT_EQ(list->getStitchCount(1, 0), 0);
    }

    // The factors are absolute: after 2.0, a factor of 3.0 gives 300 from the first 100, not 600.
    TEST(CSewCombinationStitches, StretchingScalesByTheRatioToTheLastFactor)
    {
        RcSewCombinationStitchesPtr list = makeList({ 100, -30 });
        EXPECT_TRUE(list->stretchPattern(0, 2.0));
        EXPECT_EQ(yStepsOf(*list->getPatterns()[0]), (std::vector<std::int32_t> { 200, -60 }));
        EXPECT_TRUE(list->stretchPattern(0, 3.0));
        EXPECT_EQ(yStepsOf(*list->getPatterns()[0]), (std::vector<std::int32_t> { 300, -90 }));
        EXPECT_DOUBLE_EQ(list->getLastStretchFactor(), 3.0);
        EXPECT_FALSE(list->stretchPattern(4, 2.0));

        // A last factor of 0 turns the scaling off: the call succeeds with a ratio of 1.0, and
        // both the steps and the stored factor stay as they were.
        list->setLastStretchFactor(0.0);
        EXPECT_TRUE(list->stretchPattern(0, 5.0));
        EXPECT_EQ(yStepsOf(*list->getPatterns()[0]), (std::vector<std::int32_t> { 300, -90 }));
        EXPECT_DOUBLE_EQ(list->getLastStretchFactor(), 0.0);

        // The position is valid here, so the refusal comes from the flag alone.
        list->setIsCompleteSnapshot(false);
        EXPECT_FALSE(list->stretchPattern(0, 2.0));
    }

    TEST(CSewCombinationStitches, ASharedPatternIsCopiedBeforeItIsStretched)
    {
        RcSewCombinationStitchesPtr own = makeList({ 100 });
        RcSewCombinationStitchesPtr sent(new CSewCombinationStitches);
        own->copyTo(*sent);
        // Compares addresses: copyTo must share the pattern, or the rest of the test would pass
        // without any copy on stretching.
        ASSERT_EQ(sent->getPatterns()[0].get(), own->getPatterns()[0].get());
        EXPECT_TRUE(own->stretchPattern(0, 2.0));
        EXPECT_EQ(yStepsOf(*sent->getPatterns()[0]), (std::vector<std::int32_t> { 100 }));
        EXPECT_EQ(yStepsOf(*own->getPatterns()[0]), (std::vector<std::int32_t> { 200 }));
        // The copy lives on after its source is cleared.
        own->clear();
        EXPECT_EQ(sent->getPatternCount(), 1);
        // The stretched list let go of this pattern when it took its clone, so clearing that list
        // releases the clone only.
        EXPECT_EQ(sent->getPatterns()[0]->getRefCount(), 1);
    }

    TEST(CSewCombinationStitches, ThePatternTypeComesFromTheParameters)
    {
        EXPECT_EQ(CSewPatternStitches(0, 1, PARI::CRwParamSet(), "P").getPatternType(), 4);
        PARI::CRwParamSet parameters;
        // The parameter has to be in the set before the pattern is built, because the pattern
        // takes its copy in the constructor.
        parameters.addParameter(new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(std::int32_t { 2 })));
        EXPECT_EQ(CSewPatternStitches(0, 1, parameters, "P").getPatternType(), 2);
    }

    TEST(CSewCombinationStitches, AWrittenListReadsBackEqualAndReadingAppends)
    {
        registerStitchListClasses();
        RcSewCombinationStitchesPtr list = makeList({ 100, -30 }, 2);
        list->setTitle("C");
        list->setOrigin(-500, 0);
        // A record without offset that stays because it is a skip, with other flags set as well,
        // so the round trip covers more than the steps.
        list->getPatterns()[0]->getSegments()[0]->addStitch(0, 0, 0, 0, true, false, true, true);
        const std::string xml = toXml(*list);
        // All four levels must appear in the text by class name, down to the single stitch.
        for (const char* name :
            { "CSewCombinationStitches", "CSewPatternStitches", "CSewSegmentStitches", "CSegmentStitch" })
            EXPECT_NE(xml.find(name), std::string::npos) << name;

        RcSewCombinationStitchesPtr back(new CSewCombinationStitches);
        EXPECT_TRUE(fromXml(*back, xml)) << xml;
        // Equality leaves out the parameters, so this says nothing about how they were read.
        EXPECT_TRUE(*back == *list);

        const std::string patternXml = toXml(*list->getPatterns()[0]);
        RcSewPatternStitchesPtr pattern(new CSewPatternStitches);
        EXPECT_TRUE(fromXml(*pattern, patternXml));
        EXPECT_TRUE(fromXml(*pattern, patternXml));
        // One segment from each read. The vector is measured here, not the separately stored
        // segment count.
        EXPECT_EQ(pattern->getSegments().size(), 2U);
    }

} // namespace
} // namespace SWCI

/*
 * Checks the command creator in two settings. Some tests run a whole processor: they set
 * parameters, hand over a test tree, process pattern 0, rewind and then pull commands from the
 * iterator until it gives null or a count is reached. Others build a creator by hand, point it at
 * a processor and a single element, and read back its X, skip count or pattern start X. In the
 * processor tests any replacement of the securing data comes after processing and before the
 * rewind, so the walk that follows starts with the new list.
 */
#include "usp/testing/cprocessortest.h"

#include "parameters/pari/paramids.h"
#include "usp/usp/cconstantoperation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace USP::test {
namespace {

    // Fixture on top of the processor fixture, which supplies the processor, the trace, the
    // parameter setup and the tree builder used below. The helpers add a small ready-made pattern,
    // a bounded walk over the commands, a search in the trace and a tapered zigzag.
    class CCommandCreatorTest : public CProcessorTest {
    protected:
        // A pattern of one segment of three actions, processed, the creator
        // standing before the first action.
        void prepare(bool securing)
        {
            // Finalizing is switched off here and again on the pattern itself, so neither source
            // asks for it and securing is the one thing that varies between callers.
            setUpWith({ boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, securing),
                boolParameter(PARI::SEW_FINALIZE_PATTERN, false) });
            CTestElement* tree = makeTree({ { 0.0, 0.0 }, { 1.0, 0.5 }, { 0.5, 0.5 } });
            mPattern = tree->child(0);
            mPattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
            // The smart pointer takes over the raw tree here; the pattern pointer kept in the
            // fixture is only borrowed from that tree.
            ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(tree)));
            ASSERT_TRUE(mProcessor->process(0));
        }
        std::vector<RcCommandPtr> walk(std::int32_t count)
        {
            // Returns at most the given count of commands and fewer when the iterator gives null
            // first, so a short result means the end was reached.
            std::vector<RcCommandPtr> out;
            for (std::int32_t i = 0; i < count; ++i) {
                RcCommandPtr c = mProcessor->getIterator().getNextCommand(true, false);
                if (!c)
                    break;
                out.push_back(c);
            }
            return out;
        }
        bool traced(const std::string& text) const
        {
            // Matches any part of a record, so a test can look for a fixed phrase whatever
            // surrounds it.
            for (const std::string& record : trace.records) {
                if (record.find(text) != std::string::npos)
                    return true;
            }
            return false;
        }
        // A zigzag of 3 mm to either side over a 10 mm segment that tapers
        // at the angle, with tapering on or off for its pattern.
        CTestElement* taperedZigzag(double angle, bool tapering)
        {
            // The tree has eleven actions: the start at 0, nine peaks alternating 3, -3, ..., 3
            // and a return to 0. Ten feeds of 1 mm add up to the segment length of 10 set below.
            // At 45 degrees the wedge is 10 - f wide to either side, so it first cuts into the
            // peaks at f = 8, where it allows 2 mm.
            std::vector<std::pair<double, double>> zigzag { { 0.0, 0.0 } };
            for (int i = 0; i < 9; ++i)
                zigzag.emplace_back(i % 2 == 0 ? 3.0 : -3.0, 1.0);
            zigzag.emplace_back(0.0, 1.0);
            CTestElement* tree = makeTree(zigzag);
            CTestElement* pattern = tree->child(0);
            CTestElement* segment = pattern->child(0);
            // Without tapering the property is left unset rather than set to false; the angle and
            // length are still written, so the pattern's switch alone makes the difference.
            if (tapering)
                pattern->setProperty(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
            segment->setProperty(floatParameter(PARI::SEW_SEGMENT_LENGTH, 10.0F));
            segment->setProperty(floatParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE, static_cast<float>(angle)));
            segment->setProperty(floatParameter(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, 0.0F));
            return tree;
        }
        // Not owned. It is valid while the tree it was taken from lives, and each new tree needs
        // it set again.
        CTestElement* mPattern = nullptr;
    };

    TEST_F(CCommandCreatorTest, DefaultSecuringDataIsFiveSewCommands)
    {
        // Reads the list without replacing it, so this sees the data a fresh processor starts
        // with. The feeds add up to 0, so the run ends at the feed position where it began, and
        // each value is exact in binary, which allows the plain comparison.
        RcCommandList data = mProcessor->getIterator().getCreator().getSecuringData();
        std::vector<double> feeds;
        for (const RcCommandPtr& c : data) {
            EXPECT_EQ(c->getType(), eSew);
            feeds.push_back(c->getMyFFY());
        }
        EXPECT_EQ(feeds, (std::vector<double> { 0.125, -0.25, 0.25, -0.25, 0.125 }));
    }

    TEST_F(CCommandCreatorTest, SecuringRunComesBeforeTheFirstActionAndSwitchesThePatternsPropertyOff)
    {
        prepare(true);
        RcCommandList three;
        // Three different feeds, unlike the defaults, so that the check also shows the replaced
        // list being played, in its order.
        for (double ffy : { 0.1, 0.2, 0.3 })
            three.push_back(CCommand::create(eSew, 0.0, 0.0, ffy, -10, 10, 0.0));
        mProcessor->getIterator().getCreator().setSecuringData(three);
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        std::vector<RcCommandPtr> out = walk(8);
        std::vector<double> securing;
        // Zero can stand for "not found yet": the index is only set once a securing stitch has
        // been collected, so it is at least 1. Commands ahead of the run, such as a skip start,
        // are passed over.
        std::size_t firstOwn = 0;
        // The run at the start; the closing stop skip may start another.
        for (std::size_t i = 0; i < out.size() && firstOwn == 0; ++i) {
            if (out[i]->isSecuringStitch())
                securing.push_back(out[i]->getMyFFY());
            else if (!securing.empty())
                firstOwn = i;
        }
        EXPECT_EQ(securing, (std::vector<double> { 0.1, 0.2, 0.3 }));
        ASSERT_GT(firstOwn, 0u);
        EXPECT_FALSE(out[firstOwn]->isSecuringStitch());
        // The test element logs each property it is told to switch. The last entry shows the
        // request being served on the pattern, so that the same request does not start the run
        // again.
        ASSERT_FALSE(mPattern->switched.empty());
        EXPECT_EQ(mPattern->switched.back(), std::make_pair(PARI::SEW_INSERT_SECURING_STITCHES, false));
    }

    // A securing pattern whose segment repeats 0 times compiles to no
    // stitch: its runs sew nothing, and the pattern's own commands come as
    // they come around a run of one stitch.
    TEST_F(CCommandCreatorTest, EmptySecuringDataSewsNothingAndEndsItsRun)
    {
        // The first pass is the reference: a run of one stitch, with the securing stitches
        // filtered out to leave the pattern's own commands.
        prepare(true);
        RcCommandList one;
        one.push_back(CCommand::create(eSew, 0.0, 0.0, 0.3, -10, 10, 0.0));
        mProcessor->getIterator().getCreator().setSecuringData(one);
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        std::vector<RcCommandPtr> own;
        // The count must be large enough to reach the end of the pattern with the securing
        // stitches included. Were the walk cut off, those stitches would use up places and the
        // reference would be shorter than the second pass.
        for (const RcCommandPtr& c : walk(12)) {
            if (!c->isSecuringStitch())
                own.push_back(c);
        }
        ASSERT_FALSE(own.empty());

        // Builds everything anew, so the pattern pointer and its log of switched properties belong
        // to the second pass from here on.
        prepare(true);
        mProcessor->getIterator().getCreator().setSecuringData(RcCommandList());
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        const std::vector<RcCommandPtr> out = walk(12);
        ASSERT_EQ(out.size(), own.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_FALSE(out[i]->isSecuringStitch()) << "command " << i;
            EXPECT_EQ(out[i]->getType(), own[i]->getType()) << "command " << i;
            EXPECT_DOUBLE_EQ(out[i]->getMyX(), own[i]->getMyX()) << "command " << i;
            EXPECT_DOUBLE_EQ(out[i]->getMyFFY(), own[i]->getMyFFY()) << "command " << i;
        }
        // An empty list must end the run in the regular way. Falling back on the emergency command
        // would also yield a command, so the trace is searched to tell the two apart.
        EXPECT_FALSE(traced("pCommandForEmergencyOnly used instead of pC"));
        ASSERT_FALSE(mPattern->switched.empty());
        EXPECT_EQ(mPattern->switched.back(), std::make_pair(PARI::SEW_INSERT_SECURING_STITCHES, false));
    }

    TEST_F(CCommandCreatorTest, SkippedActionsBecomeMovesAndXStaysInTheLimits)
    {
        setUpWith({});
        CTestElement* tree = makeTree({ { 0.0, 0.0 }, { 9.0, 0.5 }, { 9.0, 0.5 }, { -30.0, 0.5 } });
        // Each action is marked as skipped, the first and last included, so no needle-down stitch
        // is expected from this segment.
        for (std::int32_t i = 0; i < 4; ++i)
            tree->child(0)->child(0)->child(i)->setProperty(boolParameter(PARI::SEW_ACTION_SKIP, true));
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(tree)));
        ASSERT_TRUE(mProcessor->process(0));
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        std::vector<std::int32_t> types;
        for (int guard = 0; guard < 10; ++guard) {
            RcCommandPtr c = mProcessor->getIterator().getNextCommand(true, false);
            if (!c)
                break;
            // The targets 9 and -30 lie beyond the limit on both sides, so both ends of the clamp
            // are put to use. The bounds repeat the creator's current X limit of 4.5 and have to
            // follow it if it changes.
            EXPECT_GE(c->getMyX(), -4.5);
            EXPECT_LE(c->getMyX(), 4.5);
            // Index 0 is the segment's start and is left out. The remaining three actions give two
            // moves and, for the closing one, a stop skip in its move form.
            if (c->getElementIndex() >= 1)
                types.push_back(c->getType());
        }
        EXPECT_EQ(types, (std::vector<std::int32_t> { eMove, eMove, eStopSkipMove }));
    }

    // Wraps a fixed number as an operand, so a test can give an element a scaler, offset, extent
    // or translator without a formula.
    RcOperandPtr constant(double value) { return RcOperandPtr(new CConstantOperation(value)); }

    TEST_F(CCommandCreatorTest, APatternIsPlacedInTheRangeByItsWidthScaleTranslatorAndBaseline)
    {
        struct CCase {
            const char* name;
            double extremaProperty;
            double scale;
            bool shiftedBaseline;
            double expected;
        };
        // The range -10 .. 10, extremes 0 .. 2, baseline 2, ascender 3,
        // descender 1.
        const CCase cases[] = {
            { "centred", 0.0, 1.0, false, -1.0 },
            { "extrema property", 4.0, 1.0, false, 0.0 },
            { "mirrored from the upper side", 0.0, -1.0, false, 1.0 },
            { "shifted baseline", 0.0, 1.0, true, -0.5 },
        };
        for (const CCase& c : cases) {
            setUpWith({});
            // Holds the tree for one case. It is declared before the creator, so the creator,
            // which keeps plain pointers to these elements, is destroyed first.
            RcTestElementPtr combination(new CTestElement(1, "C"));
            combination->setProperty(floatParameter(PARI::SEW_BASELINE_POSITION, 2.0F));
            CTestElement* pattern = combination->addPattern("P");
            pattern->hasExtremaX = true;
            pattern->extremaX[1] = 2.0;
            pattern->ascender = 3.0;
            pattern->descender = 1.0;
            pattern->scalerX = constant(c.scale);
            // Zero in the table means that the property is not set at all, and the pattern's own
            // extremes are then used.
            if (c.extremaProperty > 0.0)
                pattern->setProperty(
                    floatParameter(PARI::SEW_PATTERN_EXTREMA_X, static_cast<float>(c.extremaProperty)));
            if (c.shiftedBaseline)
                pattern->setProperty(boolParameter(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE, true));
            CCommandCreator creator(false);
            creator.setProcessor(mProcessor.get());
            // The combination goes in before its pattern, as on a walk down the tree, because the
            // baseline position is a property of the combination.
            creator.setElement(combination.get(), &mProcessor->getIterator());
            creator.setElement(pattern, &mProcessor->getIterator());
            // Centred, a width of 2 in a range of 20 leaves 18 free, half on each side: -10 + 9 =
            // -1. Mirrored, the pattern reaches from its start down by 2, so a start of 1 covers
            // the same -1 .. 1.
            EXPECT_NEAR(creator.getCurrentX(), c.expected, 1e-9) << c.name;
        }
        EXPECT_TRUE(trace.assertions.empty());
    }

    TEST_F(CCommandCreatorTest, ASegmentWithAReferencedExtentStartsWhereItsTranslatorMovesIt)
    {
        setUpWith({});
        CTestElement* tree = makeTree({ { 0.0, 0.0 }, { 0.5, 0.5 } });
        CTestElement* segment = tree->child(0)->child(0);
        segment->referencedExtent = true;
        segment->refOffX = constant(1.0);
        segment->refExtX = constant(2.0);
        segment->translatorX = constant(0.5);
        CCommandCreator creator(false);
        // The processor is set before the element, since a creator without one is at fault when it
        // has to work on an element.
        creator.setProcessor(mProcessor.get());
        creator.setElement(segment, &mProcessor->getIterator());
        // The result agrees with the offset plus the translator's share of the extent: 1.0 + 0.5 *
        // 2.0 = 2.0.
        EXPECT_DOUBLE_EQ(creator.getCurrentX(), 2.0);
    }

    TEST_F(CCommandCreatorTest, TaperingHoldsTheNeedleInsideTheWedgeAndKeepsItsSteps)
    {
        // Sets up a new processor and tree for each angle, so no X or feed is carried from one run
        // into the next. The guard ends the loop even if the iterator never gives null.
        auto run = [this](double angle, bool tapering) {
            setUpWith({});
            EXPECT_TRUE(mProcessor->setCombination(RcElementPtr(taperedZigzag(angle, tapering))));
            EXPECT_TRUE(mProcessor->process(0));
            EXPECT_TRUE(mProcessor->rewind(0, 0, -1, 0));
            std::vector<RcCommandPtr> actions;
            for (int guard = 0; guard < 40; ++guard) {
                RcCommandPtr c = mProcessor->getIterator().getNextCommand(true, false);
                if (!c)
                    break;
                // Keeps the sewn actions only; the segment's start at index 0 and commands
                // carrying the constructor flag would disturb the feed sum and the step check.
                if (c->getType() == eSew && c->getElementIndex() > 0 && !c->getConstructorFlag())
                    actions.push_back(c);
            }
            return actions;
        };
        // 45 degrees over 10 mm: at accumulated feed f the needle stays within
        // 10 - f of the centre line.
        std::vector<RcCommandPtr> tapered = run(45.0, true);
        // Without this the loop below could pass by checking nothing.
        ASSERT_FALSE(tapered.empty());
        double previous = 0.0, feed = 0.0;
        bool narrowed = false;
        for (const RcCommandPtr& c : tapered) {
            feed += c->getMyFFY();
            EXPECT_LE(std::fabs(c->getMyX()), std::max(10.0 - feed, 0.001) + 0.005);
            // Trimming X must also correct the step. Going from 3 at a feed of 7 to an X trimmed
            // to -2 at a feed of 8, Y has to be -5 and not the -6 of the untrimmed zigzag.
            EXPECT_NEAR(c->getMyY(), c->getMyX() - previous, 1e-9);
            narrowed = narrowed || std::fabs(c->getMyX()) < 3.0 - 1e-9;
            previous = c->getMyX();
        }
        EXPECT_TRUE(narrowed);
        // Below 0.1 degrees, or without tapering on the pattern, nothing changes.
        const std::vector<RcCommandPtr> flat = run(0.05, true);
        const std::vector<RcCommandPtr> off = run(45.0, false);
        // The sizes have to agree before the lists are compared by index. One run has tapering on
        // with an angle under the threshold, the other a full angle with tapering off.
        ASSERT_EQ(flat.size(), off.size());
        for (std::size_t i = 0; i < flat.size(); ++i)
            EXPECT_DOUBLE_EQ(flat[i]->getMyX(), off[i]->getMyX());
        EXPECT_TRUE(trace.assertions.empty());
    }

    TEST_F(CCommandCreatorTest, TheSecuringStitchesOfATaperedPatternStayInsideItsWedge)
    {
        setUpWith({ boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true) });
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(taperedZigzag(45.0, true))));
        ASSERT_TRUE(mProcessor->process(0));
        // Securing stitches 3 mm to either side of where they start.
        RcCommandList wide;
        for (double x : { 3.0, -3.0, 3.0 })
            wide.push_back(CCommand::create(eSew, x, 0.0, 0.1, -10, 10, 0.0));
        mProcessor->getIterator().getCreator().setSecuringData(wide);
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        // 45 degrees over 10 mm: after a feed f the wedge is 10 - f to either
        // side of the centre line.
        double feed = 0.0;
        // Splits the securing stitches at half the segment length, so that a run at the start and
        // one at the end are both shown to have been checked.
        std::vector<double> early, late;
        for (int guard = 0; guard < 60; ++guard) {
            RcCommandPtr c = mProcessor->getIterator().getNextCommand(true, false);
            if (!c)
                break;
            if (!c->isSecuringStitch()) {
                // Only the pattern's own commands advance the feed. The securing stitches are
                // measured against the wedge at the place where their run began.
                feed += c->getMyFFY();
                continue;
            }
            // Near the tip the wedge closes: at a feed of 10 the bound is 0.001 + 0.005, so
            // stitches meant for 3 mm to either side must practically fall on the centre line.
            EXPECT_LE(std::fabs(c->getMyX()), std::max(10.0 - feed, 0.001) + 0.005) << "after a feed of " << feed;
            (feed < 5.0 ? early : late).push_back(c->getMyX());
        }
        EXPECT_FALSE(early.empty()) << "a run at the start";
        EXPECT_FALSE(late.empty()) << "a run at the end";
        EXPECT_TRUE(trace.assertions.empty());
    }

    TEST_F(CCommandCreatorTest, AStartRunNotTakenByTheFirstSewnStitchIsDropped)
    {
        setUpWith({ boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true),
            boolParameter(PARI::SEW_FINALIZE_PATTERN, false) });
        CTestElement* tree = makeTree({ { 0.0, 0.0 }, { 1.0, 0.5 }, { 0.5, 0.5 }, { -0.5, 0.5 }, { 0.5, 0.5 } });
        mPattern = tree->child(0);
        mPattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
        // A second segment, so that the first one ends without a closing run.
        CTestElement* second = mPattern->addSegment("S2");
        for (const auto& [x, y] : { std::pair { 0.0, 0.0 }, { 1.0, 0.5 }, { 0.5, 0.5 } })
            second->addAction(x, y);
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(tree)));
        ASSERT_TRUE(mProcessor->process(0));
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        // Securing is on as the pattern starts (a run pending at the start),
        // off while its first stitch is sewn, then on again.
        PARI::CParameterPtr securing = mProcessor->getControlInputParameter(PARI::SEW_INSERT_SECURING_STITCHES);
        ASSERT_TRUE(securing);
        // Has to come after the rewind and before the first command is pulled: the request is
        // already noted for the start, and only the first stitch finds it withdrawn.
        securing->setTempValue(new PARI::CVariant(false));
        std::vector<RcCommandPtr> out;
        for (int guard = 0; guard < 40; ++guard) {
            RcCommandPtr c = mProcessor->getIterator().getNextCommand(true, false);
            if (!c)
                break;
            out.push_back(c);
            // From the first stitch sewn on, the value is on again; setting it once more at later
            // stitches changes nothing. A start run that was merely postponed would now appear at
            // the second stitch, which the checks below rule out.
            if (c->getType() == eSew && !c->isSecuringStitch() && c->getElementIndex() > 0)
                securing->setTempValue(new PARI::CVariant(true));
        }
        ASSERT_FALSE(out.empty());
        // The first segment, up to its closing stop skip, has no securing stitch.
        const auto firstStop
            = std::find_if(out.begin(), out.end(), [](const RcCommandPtr& c) { return c->getType() == eStopSkip; });
        ASSERT_NE(firstStop, out.end());
        EXPECT_TRUE(std::none_of(out.begin(), firstStop, [](const RcCommandPtr& c) { return c->isSecuringStitch(); }));
        // The pattern still closes with a run: the five default securing
        // stitches, then the last segment's stop skip that triggered them.
        ASSERT_GE(out.size(), 7u);
        const RcCommandPtr& closing = out.back();
        EXPECT_EQ(closing->getType(), eStopSkip);
        // The index also tells which segment is closing: the second has three actions, so its last
        // is 2, while the first has five and ends at 4.
        EXPECT_EQ(closing->getElementIndex(), 2);
        EXPECT_FALSE(closing->getConstructorFlag());
        // With 20 commands these are 14 to 18, the closing stop skip is 19 and command 13 must be
        // an ordinary one. The size check above keeps the smallest index from going below 0.
        for (std::size_t i = out.size() - 6; i < out.size() - 1; ++i)
            EXPECT_TRUE(out[i]->isSecuringStitch()) << "command " << i;
        EXPECT_FALSE(out[out.size() - 7]->isSecuringStitch()) << "one run";
        // A run's triggering command follows its last securing stitch: never
        // one of the first segment's sewn stitches.
        for (std::size_t i = 1; i < out.size(); ++i) {
            if (out[i - 1]->isSecuringStitch() && !out[i]->isSecuringStitch()) {
                EXPECT_FALSE(out[i]->getType() == eSew && !out[i]->getConstructorFlag()) << "command " << i;
            }
        }
    }

    TEST_F(CCommandCreatorTest, AnActionsSkipCountStartsCountingOnceForItsTarget)
    {
        setUpWith({});
        CTestElement* tree = makeTree({ { 0.0, 0.0 }, { 0.5, 0.5 }, { 0.5, 0.5 }, { 0.0, 0.5 } });
        CTestElement* segment = tree->child(0)->child(0);
        // The first two actions after the start ask for the same count and the last asks for none,
        // so the creator is seen starting, continuing and stopping as it is moved along.
        segment->child(1)->setProperty(intParameter(PARI::SEW_SKIP_STITCHES_COUNT, 3));
        segment->child(2)->setProperty(intParameter(PARI::SEW_SKIP_STITCHES_COUNT, 3));
        CCommandCreator creator(false);
        creator.setProcessor(mProcessor.get());
        creator.setElement(segment->child(1), &mProcessor->getIterator());
        EXPECT_TRUE(creator.isSkipCounting());
        EXPECT_EQ(creator.getSkipCountTarget(), 3);
        creator.setElement(segment->child(2), &mProcessor->getIterator());
        EXPECT_TRUE(creator.isSkipCounting());
        creator.setElement(segment->child(3), &mProcessor->getIterator());
        EXPECT_FALSE(creator.isSkipCounting());
        // Child 0 is the segment's skip start, so child 1 is its first action. The segment itself
        // is no action and gives false as well.
        EXPECT_TRUE(CCommandCreator::isFirstActionOfSegment(segment->child(1)));
        EXPECT_FALSE(CCommandCreator::isFirstActionOfSegment(segment->child(0)));
        EXPECT_FALSE(CCommandCreator::isFirstActionOfSegment(segment));
    }

    TEST_F(CCommandCreatorTest, AConcatenationCommandSetsThePatternStartX)
    {
        setUpWith({});
        CTestElement* tree = makeTree({ { 0.0, 0.0 }, { 0.5, 0.5 } });
        CCommandCreator creator(false);
        creator.setProcessor(mProcessor.get());
        // The element has to be set first: it tells the creator which pattern is to receive the
        // start X.
        creator.setElement(tree->child(0), &mProcessor->getIterator());
        creator.setConcatenationCommand(CCommand::create(eSew, 1.25, 0.0, 0.0, -10, 10, 0.0));
        EXPECT_DOUBLE_EQ(creator.getPatternStartX(), 1.25);
        // The value is kept in two places, and both have to agree after the call.
        EXPECT_DOUBLE_EQ(tree->child(0)->patternStartX, 1.25);
    }

    TEST_F(CCommandCreatorTest, InTheCombinationModeAPatternLearnsItsPlacedFirstAndLastX)
    {
        setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, true) });
        RcTestElementPtr combination(new CTestElement(1, "C"));
        CTestElement* pattern = combination->addPattern("P");
        pattern->hasExtremaX = true;
        pattern->extremaX[1] = 2.0;
        CCommandCreator creator(true);
        creator.setProcessor(mProcessor.get());
        creator.setElement(pattern, &mProcessor->getIterator());
        // The width of 2 is centred in the default range, so the pattern starts at -1; its
        // extremes 0 and 2 moved by that start give -1 and 1.
        EXPECT_FLOAT_EQ(pattern->firstAbsoluteX, -1.0F);
        EXPECT_FLOAT_EQ(pattern->lastAbsoluteX, 1.0F);
        CCommandCreator single(false);
        single.setProcessor(mProcessor.get());
        CTestElement* other = combination->addPattern("Q");
        other->hasExtremaX = true;
        single.setElement(other, &mProcessor->getIterator());
        EXPECT_FLOAT_EQ(other->firstAbsoluteX, 0.0F);
        EXPECT_FLOAT_EQ(other->lastAbsoluteX, 0.0F);
    }

} // namespace
} // namespace USP::test

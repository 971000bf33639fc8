/*
 * Drives the processor with small hand-built trees of a combination, its patterns, their segments
 * and their actions, and compares what comes out. A test hands the machine's control inputs to
 * set-up, gives the processor a tree, processes it, and then rewinds, fetches commands or changes
 * parameters. That order is needed: a combination is refused before set-up, and a fetch or rewind
 * is refused before processing. The compilations stand apart, as they take a tree directly.
 * Outcomes are read from recorded errors, listener and observer events, parameter objects shared
 * with the tree, and counters on the test elements. The later tests follow the iterator's position
 * from element to element.
 */
#include "usp/testing/cprocessortest.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/icontrollinkobserver.h"
#include "usp/usp/iprocessorlistener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace USP::test {
namespace {

    // Keeps what the processor announces in call order, so a test can compare a whole list and
    // notice an extra or a lacking call. Resets and rewinds are left out of the record.
    class CRecordingListener : public IProcessorListener {
    public:
        // An empty command is recorded as 0, so a fetch that yields nothing still leaves an entry;
        // the fetch on an unprocessed combination relies on this and expects the list { 0 }.
        void onCommand(const RcCommandPtr& command) override { commands.push_back(command ? command->getType() : 0); }
        void onProcessed(bool ok) override { processed.push_back(ok); }
        void onReset() override {}
        void onRewound(bool) override {}
        void onSetUp() override { ++setUps; }
        std::vector<std::int32_t> commands;
        std::vector<bool> processed;
        std::int32_t setUps = 0;
    };

    // Searches the full list of reports, so neither the order nor the number of repeats matters.
    // The text has to match to the letter, with its runs of blanks, which is why the expected
    // strings hold double and triple spaces.
    bool reported(const CRecordingErrorManager& errors, std::int32_t code, const std::string& text)
    {
        for (const auto& report : errors.reports) {
            if (report.first == code && report.second == text)
                return true;
        }
        return false;
    }

    // The arguments run value, minimum, maximum. Several tests pass 0 and 0 as bounds when the
    // parameter only carries a value in a request: a value of 1.5 sent that way is still stored as
    // 1.5, so the bounds of the request do not limit it.
    PARI::CParameterPtr ranged(PARI::PARAM_ID id, float value, float min, float max)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
    }

    // --- compiler core ---------------------------------------------------------------

    TEST_F(CProcessorTest, RefusesACombinationBeforeSetUpAndOneWithoutPatterns)
    {
        // The tree exists but set-up has not run yet, so the refusal below comes from the missing
        // set-up and not from the tree.
        makeTree({ { 0, 0 }, { 1, 1 } });
        EXPECT_FALSE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        EXPECT_TRUE(reported(mErrors, USPI::eErrorNotSetUp, "CProcessor::initialize()"));
        EXPECT_FALSE(mProcessor->getCombination());
        // A refused combination must not stay referenced by the processor. The temporary pointer
        // of the call is gone by now, so the count of 1 is the test's own m_tree.
        EXPECT_EQ(m_tree->getRefCount(), 1);

        setUpWith({});
        // An element without children: there is no pattern in it, and that alone is enough for a
        // refusal after set-up.
        RcTestElementPtr empty(new CTestElement(1, "empty"));
        EXPECT_FALSE(mProcessor->setCombination(RcElementPtr(empty.get())));
        EXPECT_FALSE(mProcessor->hasCombination());
        EXPECT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        EXPECT_TRUE(mProcessor->hasCombination());
        // Accepting a combination does not process it; process() remains a separate step that the
        // caller has to take.
        EXPECT_FALSE(mProcessor->isProcessed());
    }

    TEST_F(CProcessorTest, SetUpCreatesTheRangeAndSnapshotOutputsAndPublishesThePosition)
    {
        CRecordingListener listener;
        // The listener joins before set-up, otherwise the set-up call counted below would have
        // passed unheard.
        mProcessor->addProcessorListener(&listener);
        setUpWith({});
        EXPECT_EQ(listener.setUps, 1);
        PARI::CParameterPtr range = mProcessor->getStateOutputParameter(PARI::SEW_RANGE_SEWABLE);
        // An ASSERT and not an EXPECT, because the next lines dereference the pointer and must not
        // run with an empty one.
        ASSERT_TRUE(range);
        EXPECT_FLOAT_EQ(range->getMinValue()->getFloat(), -10000.0f);
        EXPECT_FLOAT_EQ(range->getMaxValue()->getFloat(), 10000.0f);
        ASSERT_TRUE(mProcessor->getStateOutputParameter(PARI::SEW_SNAPSHOT_MODE));
        EXPECT_FALSE(mProcessor->isSnapshotMode());

        CTestElement* tree = makeTree({ { 0, 0 }, { 1, 1 }, { 0, 1 } });
        tree->addPattern("P1")->addSegment("S")->addAction(0, 0);
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(tree)));
        ASSERT_TRUE(mProcessor->process(0));
        ASSERT_TRUE(mProcessor->rewind(0, 0, 1, 0));
        // The two maxima are not formed alike. For the single pattern at index 0 the maximum is 1,
        // whereas for three actions the maximum is 2, the last index. Code that reads a count out
        // of these bounds has to treat them separately.
        if (PARI::CParameterPtr p = mProcessor->getStateOutputParameter(PARI::SEW_ELEMENT_PATTERN_INDEX)) {
            EXPECT_EQ(valueOf(p), 0);
            EXPECT_EQ(p->getMaxValue()->getInt(), 1);
        }
        if (PARI::CParameterPtr a = mProcessor->getStateOutputParameter(PARI::SEW_ELEMENT_ACTION_INDEX)) {
            EXPECT_EQ(valueOf(a), 1);
            EXPECT_EQ(a->getMaxValue()->getInt(), 2);
        }
        // The list holds one entry although a rewind followed the processing: moving to a position
        // is not announced as another processing.
        EXPECT_EQ(listener.processed, std::vector<bool> { true });
    }

    // Five actions give the concatenation stitch and four stitches, so the first pass takes
    // fetches 0 to 4, with the break on 4. The repeat has only four commands, 5 to 8, with its
    // break on 8. Eight fetches therefore end just before the second break, with fetches 2, 3, 6
    // and 7 marked.
    TEST_F(CProcessorTest, ABreakAheadMarksThePositionUntilTheBreakItself)
    {
        setUpWith({ intParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, 0, 0, 1),
            intParameter(PARI::ZEL_FADE_DISTANCE_TO_STOP, 3) });
        CTestElement* tree = makeTree({ { 0, 0 }, { 0.25, 2.0 }, { 0.25, 2.0 }, { 0.25, 2.0 }, { 0.25, 2.0 } });
        tree->child(0)->setProperty(intParameter(PARI::SEW_BREAK_AT_END, 2));
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(tree)));
        ASSERT_TRUE(mProcessor->process(0));
        std::vector<bool> marked;
        for (int i = 0; i < 8; ++i) {
            RcCommandPtr command = mProcessor->getNextCommand(false);
            // The marker belongs to the position just reached, so it has to be read after each
            // fetch and before the next one.
            marked.push_back(mProcessor->getIterator().isMarkerRaised());
        }
        // The two stitches before the break hold 107; the break itself, with its
        // mode, lets it go; the pattern sewn again (without the concatenation
        // stitch of its start) marks its end once more.
        EXPECT_EQ(marked, (std::vector<bool> { false, false, true, true, false, false, true, true }));
    }

    // Four actions give four commands in the first pass and three in a repeat. The break falls on
    // fetch 3, so the count rises on fetch 2. Eight fetches run through the repeat and into a
    // third pass, which shows that the count stays at 1. With the chain link present but false,
    // the pattern hears nothing.
    TEST_F(CProcessorTest, AFunctionChainsPatternHearsTheEndOfItsRunWithTheBreakAheadOnce)
    {
        for (const bool chain : { true, false }) {
            // Set-up and tree are made anew for each value of chain, so the count of the first
            // round cannot leak into the second.
            setUpWith({ intParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, 0, 0, 1) });
            CTestElement* tree = makeTree({ { 0, 0 }, { 0.25, 2.0 }, { 0.25, 2.0 }, { 0.25, 2.0 } });
            CTestElement* pattern = tree->child(0);
            pattern->setProperty(intParameter(PARI::SEW_BREAK_AT_END, 2));
            pattern->setLink(boolParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, chain));
            ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(tree)));
            ASSERT_TRUE(mProcessor->process(0));
            std::vector<std::int32_t> resets;
            for (int i = 0; i < 8; ++i) {
                mProcessor->getNextCommand(false);
                // The counter is cumulative and is sampled after each fetch, so the list shows at
                // which command it rose and not only that it did.
                resets.push_back(pattern->runStateResets);
            }
            // The stitch before the break: the chain's part is done there,
            // and its pattern sewn again asks nothing more.
            EXPECT_EQ(resets, (chain ? std::vector<std::int32_t> { 0, 0, 1, 1, 1, 1, 1, 1 }
                                     : std::vector<std::int32_t>(8, 0)))
                << chain;
        }
    }

    // The observer is registered twice on purpose. A single event for the wider range further down
    // proves that the second registration added nothing.
    TEST_F(CProcessorTest, ObserverHeldOnceAndAnEqualRangeWithoutForceIsSilent)
    {
        setUpWith({ ranged(PARI::SEW_MACHINE_RANGE_FFX, 0.0f, -1.0f, 1.0f) });
        CRecordingObserver observer;
        mProcessor->addControlInputObserver(&observer);
        mProcessor->addControlInputObserver(&observer);

        // Another object with the same numbers: equality is judged by the bounds and not by the
        // identity of the parameter. The call still returns true, so true means the request was
        // accepted and not that something changed.
        PARI::CParameterPtr same = ranged(PARI::SEW_MACHINE_RANGE_FFX, 0.0f, -1.0f, 1.0f);
        EXPECT_TRUE(mProcessor->setControlLinkRange(same.get(), true, true, false));
        EXPECT_TRUE(observer.events.empty());

        PARI::CParameterPtr wider = ranged(PARI::SEW_MACHINE_RANGE_FFX, 0.0f, -2.0f, 2.0f);
        EXPECT_TRUE(mProcessor->setControlLinkRange(wider.get(), true, true, false));
        // Events are written as the kind of change followed by the parameter's id. Had the
        // observer been held twice, the entry would appear twice.
        EXPECT_EQ(observer.events, std::vector<std::string> { "range 339" });
        EXPECT_FLOAT_EQ(
            mProcessor->getControlInputParameter(PARI::SEW_MACHINE_RANGE_FFX)->getMaxValue()->getFloat(), 2.0f);
        // A null parameter is answered with false, which sets it apart from the silent but
        // successful request above.
        EXPECT_FALSE(mProcessor->setControlLinkRange(nullptr, true, true, false));
    }

    // Records, at each check of the processed tree, whether its pattern's
    // balance still holds a Temp value.
    class CCheckedCombination : public CTestElement {
    public:
        CCheckedCombination()
            : CTestElement(1, "C")
        {
        }
        bool checkProcessed() override
        {
            // Looks at the first child without a check, so a pattern has to be in the tree before
            // the tree is processed.
            const PARI::CParameterPtr balance = child(0)->getProperty(PARI::SEW_BALANCE_X);
            // Records false both for a missing balance and for one without a Temp value, so the
            // list has one entry for each check whatever the pattern holds.
            sawTemp.push_back(balance && balance->hasLayerValue(PARI::LAYER_TEMP));
            return true;
        }
        std::vector<bool> sawTemp;
    };

    TEST_F(CProcessorTest, ClearingALayerOfTheWholeTreeChecksTheTreeAgainAfterwards)
    {
        setUpWith({});
        // Ownership passes to m_tree in the next line. The plain pointer is kept because sawTemp
        // is not reachable through the base type, and it stays usable only while m_tree holds the
        // element.
        auto* tree = new CCheckedCombination;
        m_tree = RcTestElementPtr(tree);
        CTestElement* pattern = tree->addPattern("P");
        pattern->addSegment("S")->addAction(0, 0);
        const PARI::CParameterPtr balance = ranged(PARI::SEW_BALANCE_X, 0.0f, -5.0f, 5.0f);
        // The Temp value is set before processing. Clearing the layer must therefore remove
        // something that exists, and a check made too early would record true.
        balance->setTempFloat(1.5f);
        pattern->setProperty(balance);
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(tree)));
        ASSERT_TRUE(mProcessor->process(0));
        // Checks made by setCombination() or process() are forgotten here, so the final list holds
        // only those caused by clearing the layer.
        tree->sawTemp.clear();

        // The -1 positions select the whole tree instead of one pattern or segment.
        EXPECT_TRUE(mProcessor->clearParameterLayer(-1, -1, PARI::LAYER_TEMP, -1));
        EXPECT_FALSE(pattern->getProperty(PARI::SEW_BALANCE_X)->hasLayerValue(PARI::LAYER_TEMP));
        // Once, and after the layer was cleared.
        EXPECT_EQ(tree->sawTemp, std::vector<bool> { false });
    }

    // Both parameters belong to the machine and not to the tree. Clearing the Temp layer of the
    // whole tree has to reach them too, and the control input observer has to hear of each one.
    TEST_F(CProcessorTest, ClearingALayerOfTheWholeTreeAlsoClearsTheMachinesReverseAndPressure)
    {
        const PARI::CParameterPtr reverse = intParameter(PARI::SEW_PERMANENT_REVERSE_Y, 0, 0, 1);
        const PARI::CParameterPtr pressure = intParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 3, 0, 9);
        setUpWith({ reverse, pressure });
        CTestElement* tree = makeTree({ { 0, 0 } });
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(tree)));
        ASSERT_TRUE(mProcessor->process(0));
        for (PARI::PARAM_ID id : { PARI::SEW_PERMANENT_REVERSE_Y, PARI::SEW_PRESSER_FOOT_PRESSURE })
            mProcessor->getControlInputParameter(id)->setTempInt(1);
        // Created after the Temp values were written, so whatever it records stems from the
        // clearing.
        CRecordingObserver observer;
        mProcessor->addControlInputObserver(&observer);

        EXPECT_TRUE(mProcessor->clearParameterLayer(-1, -1, PARI::LAYER_TEMP, -1));
        for (PARI::PARAM_ID id : { PARI::SEW_PERMANENT_REVERSE_Y, PARI::SEW_PRESSER_FOOT_PRESSURE })
            EXPECT_FALSE(mProcessor->getControlInputParameter(id)->hasLayerValue(PARI::LAYER_TEMP)) << id;
        // Searched for instead of compared as a full list: other events and the order of these two
        // are left open.
        EXPECT_NE(std::find(observer.events.begin(), observer.events.end(), "value 316"), observer.events.end());
        EXPECT_NE(std::find(observer.events.begin(), observer.events.end(), "value 226"), observer.events.end());
    }

    // Two patterns that differ only in kind are mirrored together. For kind 0 the mirror link
    // turns from false to 1 and the offset from 7 to -7; for kind 44 both keep their values. No
    // processing is needed for this, the combination only has to be set.
    TEST_F(CProcessorTest, MirroringTheCombinationNegatesThePatternLinksExceptKind44)
    {
        setUpWith({ boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, false) });
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        std::vector<PARI::CParameterPtr> mirror, offset;
        // Fixes the indices used below: entry 0 of mirror and offset belongs to kind 0, entry 1 to
        // kind 44.
        for (std::int32_t kind : { 0, 44 }) {
            CTestElement* pattern = m_tree->addPattern("P");
            pattern->addSegment("S")->addAction(0, 0);
            pattern->setProperty(intParameter(PARI::SEW_PATTERN_TYPE, kind));
            mirror.push_back(boolParameter(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, false));
            offset.push_back(intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 7));
            // The link keeps the very object handed in, so the vectors show the value in the tree
            // later without another lookup.
            pattern->setLink(mirror.back());
            pattern->setLink(offset.back());
            pattern->setLink(intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, -3));
        }
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        CRecordingObserver observer;
        mProcessor->addControlInputObserver(&observer);
        PARI::CParameterPtr on = boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true);
        EXPECT_TRUE(mProcessor->setControlLinkValue(on.get(), true, true, false, PARI::LAYER_TEMP));
        EXPECT_EQ(valueOf(mirror[0]), 1);
        EXPECT_EQ(valueOf(offset[0]), -7);
        EXPECT_EQ(valueOf(mirror[1]), 0);
        EXPECT_EQ(valueOf(offset[1]), 7);
        // Only the combination's own parameter is told to the control input observer; the changes
        // to the pattern links that follow from it add no events here.
        EXPECT_EQ(observer.events, std::vector<std::string> { "value 34" });
    }

    // The first pattern holds links for two keys and the second for none. Key 98 is also a machine
    // input, so after the move it is still available and only its scope changes. Key 59 has
    // nothing to fall back on and exits.
    TEST_F(CProcessorTest, ScopeChangeBetweenPatternsExitsOnlyKeysThatAreNoMachineInputs)
    {
        setUpWith({ intParameter(PARI::SEW_BREAK_AT_END, 0) });
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        for (int i = 0; i < 2; ++i) {
            CTestElement* pattern = m_tree->addPattern("P");
            pattern->addSegment("S")->addAction(0, 0);
            if (i == 0) {
                pattern->setLink(intParameter(PARI::SEW_BREAK_AT_END, 1));
                pattern->setLink(intParameter(PARI::SEW_PATTERN_TYPE, 3));
            }
        }
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        // Puts the first pattern in scope before the observer is added. Without this there would
        // be no scope to leave, and entering it would already have produced events.
        ASSERT_TRUE(mProcessor->rewind(0, 0, 0, 0));
        CRecordingObserver observer;
        mProcessor->addControlInputObserver(&observer);
        ASSERT_TRUE(mProcessor->rewind(1, 0, 0, 0));
        EXPECT_NE(std::find(observer.events.begin(), observer.events.end(), "scope 98"), observer.events.end());
        EXPECT_NE(std::find(observer.events.begin(), observer.events.end(), "exit 59"), observer.events.end());
        // An exit for 98 would tell the observer that the key is gone although the machine's input
        // still answers for it.
        EXPECT_EQ(std::find(observer.events.begin(), observer.events.end(), "exit 98"), observer.events.end());
    }

    // Moving between patterns tells a key both scopes hold only when its
    // value differs between them, for control and state links alike.
    TEST_F(CProcessorTest, AScopeChangeTellsOnlyTheCommonKeysWhoseValuesDiffer)
    {
        // The numbers give one equal and one different key for each kind of link. Scale is 0.5 in
        // both patterns while the offset goes from 0.25 to 0.75; the pattern type is 3 in both
        // while the break goes from 0 to 1.
        setUpWith({});
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        for (int i = 0; i < 2; ++i) {
            CTestElement* pattern = m_tree->addPattern("P");
            pattern->addSegment("S")->addAction(0, 0);
            // Each pattern gets its own parameter object, so silence for the scale shows a
            // comparison by value and not by object.
            pattern->setLink(ranged(PARI::SEW_SCALE_X, 0.5f, 0.1f, 2.0f));
            pattern->setLink(ranged(PARI::SEW_OFFSET_X, 0.25f + 0.5f * static_cast<float>(i), -1.0f, 1.0f));
            // With true as second argument the link counts as a state link, and its changes reach
            // the state output observer instead of the control input observer.
            pattern->setLink(intParameter(PARI::SEW_PATTERN_TYPE, 3), true);
            pattern->setLink(intParameter(PARI::SEW_BREAK_AT_END, i), true);
        }
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        // Enters the first pattern's scope before the observers are added, so they record only the
        // step from pattern 0 to pattern 1.
        ASSERT_TRUE(mProcessor->rewind(0, 0, 0, 0));
        CRecordingObserver inputs, outputs;
        mProcessor->addControlInputObserver(&inputs);
        mProcessor->addStateOutputObserver(&outputs);
        ASSERT_TRUE(mProcessor->rewind(1, 0, 0, 0));
        // Keeps only the scope events, so that events of another kind cannot upset the comparison.
        // Searching backwards from position 0 can match at the very start only, which makes rfind
        // a test for the prefix.
        auto scopes = [](const CRecordingObserver& observer) {
            std::vector<std::string> told;
            std::copy_if(observer.events.begin(), observer.events.end(), std::back_inserter(told),
                [](const std::string& e) { return e.rfind("scope ", 0) == 0; });
            return told;
        };
        EXPECT_EQ(scopes(inputs), (std::vector<std::string> { "scope " + std::to_string(PARI::SEW_OFFSET_X) }));
        EXPECT_EQ(scopes(outputs), (std::vector<std::string> { "scope " + std::to_string(PARI::SEW_BREAK_AT_END) }));
    }

    // The observer sits on the link itself and not on the processor. It counts calls without
    // looking at the id, as it is attached to one link only.
    TEST_F(CProcessorTest, AValueAtAPositionTellsTheLinkOnlyWhenItChanges)
    {
        struct CLinkObserver : IControlLinkObserver {
            void onControlLinkChanged(PARI::PARAM_ID) override { ++told; }
            std::int32_t told = 0;
        } observer;
        setUpWith({});
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        CTestElement* pattern = m_tree->addPattern("P");
        pattern->addSegment("S")->addAction(0, 0);
        const PARI::CParameterPtr scale = ranged(PARI::SEW_SCALE_X, 0.5f, 0.1f, 2.0f);
        pattern->setLink(scale);
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        pattern->getControlLink(PARI::SEW_SCALE_X)->addControlLinkObserver(&observer);
        // The rows run in sequence on the same link and build on each other. The first asks for
        // the 0.5 already in force and is silent, the second changes it to 1.5. The third repeats
        // 1.5 and is told only because it is forced. The fourth writes to another layer and is
        // told although Temp already holds 1.5. Reordering the rows changes the expected counts.
        const struct {
            float value;
            bool force;
            std::int32_t layer, told;
        } cases[] = {
            { 0.5f, false, PARI::LAYER_TEMP, 0 },
            { 1.5f, false, PARI::LAYER_TEMP, 1 },
            { 1.5f, true, PARI::LAYER_TEMP, 1 },
            { 1.5f, false, PARI::LAYER_DEFAULT, 1 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.value) + (c.force ? " forced" : "") + " layer " + std::to_string(c.layer));
            // Set back for each row, so the expected number is that of the single request and not
            // a running total.
            observer.told = 0;
            // Pattern 0 with -1 for segment and action addresses the pattern's own link. The
            // carrier's bounds are 0 and 0, yet 1.5 is accepted. The call returns true for the
            // silent row as well.
            EXPECT_TRUE(mProcessor->setControlLinkValueAt(
                ranged(PARI::SEW_SCALE_X, c.value, 0.0f, 0.0f).get(), 0, -1, -1, false, true, c.force, c.layer));
            EXPECT_EQ(observer.told, c.told);
        }
        EXPECT_FLOAT_EQ(scale->getValue(PARI::LAYER_TEMP, true)->getFloat(), 1.5f);
        // The observer is a local variable while the parameter lives on in the tree, so the link
        // has to let go of it before the test returns.
        pattern->getControlLink(PARI::SEW_SCALE_X)->removeControlLinkObserver(&observer);
    }

    // A request without a position reaches the link of the key in the scope
    // of the element being sewn: the nearest of the element and those above
    // it, else the machine's control input.
    TEST_F(CProcessorTest, ALinkWithoutPositionIsTheNearestOneAboveTheCurrentElement)
    {
        // The machine has an offset but no scale. That difference decides what is left when no
        // pattern is in scope: the machine's offset for the one key and an empty pointer for the
        // other.
        setUpWith({ ranged(PARI::SEW_OFFSET_X, 0.0f, -1.0f, 1.0f) });
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        std::vector<PARI::CParameterPtr> scale, offset;
        for (int i = 0; i < 2; ++i) {
            CTestElement* pattern = m_tree->addPattern("P");
            CTestElement* segment = pattern->addSegment("S");
            segment->addAction(0, 0);
            segment->addAction(1, 1);
            scale.push_back(ranged(PARI::SEW_SCALE_X, 0.5f, 0.1f, 2.0f));
            pattern->setLink(scale.back());
            // The first pattern's offset goes to its segment and the second's to the pattern
            // itself, so that the search has to stop at a different level in each case.
            offset.push_back(ranged(PARI::SEW_OFFSET_X, 0.25f * static_cast<float>(i), -1.0f, 1.0f));
            (i == 0 ? segment : pattern)->setLink(offset.back());
        }
        // The first pattern's own offset is shadowed by its segment's.
        m_tree->child(0)->setLink(ranged(PARI::SEW_OFFSET_X, 0.75f, -1.0f, 1.0f));
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));

        // Gives the machine's own input, the object expected in the last row. The lookup under
        // test, getControlInputParameter(), answers from the scope of the position instead.
        const PARI::CParameterPtr machineOffset = mProcessor->getControlInputMapParameter(PARI::SEW_OFFSET_X);
        // The third row stands on a pattern without segment or action and must still find that
        // pattern's links. The last one has no position at all.
        const struct {
            std::int32_t pattern, segment, action;
            PARI::CParameterPtr scale, offset;
        } cases[] = {
            { 0, 0, 1, scale[0], offset[0] },
            { 1, 0, 1, scale[1], offset[1] },
            { 1, -1, -1, scale[1], offset[1] },
            { -1, -1, -1, PARI::CParameterPtr(), machineOffset },
        };
        for (const auto& c : cases) {
            // A negative pattern in the table means no position, which is reached through reset()
            // and not through a rewind.
            if (c.pattern < 0)
                mProcessor->reset(0);
            else
                ASSERT_TRUE(mProcessor->rewind(c.pattern, c.segment, c.action, 0));
            const std::string at = std::to_string(c.pattern) + "/" + std::to_string(c.segment);
            // Compares the objects and not their values: both scales hold 0.5, so a value would
            // not show which pattern's link was found.
            EXPECT_EQ(mProcessor->getControlInputParameter(PARI::SEW_SCALE_X).get(), c.scale.get()) << at;
            EXPECT_EQ(mProcessor->getControlInputParameter(PARI::SEW_OFFSET_X).get(), c.offset.get()) << at;
        }
    }

    // Both patterns start with the same scale, so a request that strayed into the neighbour would
    // show up in scale[0].
    TEST_F(CProcessorTest, AValueOrRangeWithoutPositionChangesOnlyTheCurrentPatternsLink)
    {
        setUpWith({});
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        std::vector<PARI::CParameterPtr> scale;
        for (int i = 0; i < 2; ++i) {
            CTestElement* pattern = m_tree->addPattern("P");
            pattern->addSegment("S")->addAction(0, 0);
            scale.push_back(ranged(PARI::SEW_SCALE_X, 0.5f, 0.1f, 2.0f));
            pattern->setLink(scale.back());
        }
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        // Makes the second pattern the current one. A wrong choice of the first pattern, the easy
        // default, would then be noticed.
        ASSERT_TRUE(mProcessor->rewind(1, 0, 0, 0));
        CRecordingObserver observer;
        mProcessor->addControlInputObserver(&observer);

        EXPECT_TRUE(mProcessor->setControlLinkValue(
            ranged(PARI::SEW_SCALE_X, 1.5f, 0.0f, 0.0f).get(), true, true, false, PARI::LAYER_TEMP));
        // The carrier's value of 0 is not taken over: the Temp value is still 1.5 afterwards, and
        // only the bounds 0.2 and 1.8 arrive in the link.
        EXPECT_TRUE(
            mProcessor->setControlLinkRange(ranged(PARI::SEW_SCALE_X, 0.0f, 0.2f, 1.8f).get(), true, true, false));
        EXPECT_FLOAT_EQ(scale[1]->getValue(PARI::LAYER_TEMP, true)->getFloat(), 1.5f);
        EXPECT_FLOAT_EQ(scale[1]->getMinValue()->getFloat(), 0.2f);
        EXPECT_FLOAT_EQ(scale[1]->getMaxValue()->getFloat(), 1.8f);
        // Nothing was written to this Temp layer, yet reading it with true gives the 0.5 the
        // parameter was created with: the read falls back when the layer itself is empty.
        EXPECT_FLOAT_EQ(scale[0]->getValue(PARI::LAYER_TEMP, true)->getFloat(), 0.5f);
        EXPECT_FLOAT_EQ(scale[0]->getMaxValue()->getFloat(), 2.0f);
        // Two entries in the order of the two calls; the untouched pattern adds nothing.
        EXPECT_EQ(observer.events, (std::vector<std::string> { "value 215", "range 215" }));

        // Without a position no pattern is in scope and the machine has no
        // such input.
        mProcessor->reset(0);
        EXPECT_FALSE(mProcessor->setControlLinkValue(
            ranged(PARI::SEW_SCALE_X, 1.0f, 0.0f, 0.0f).get(), true, true, false, PARI::LAYER_TEMP));
        // The refused request must not reach the link that was last in scope, which keeps its 1.5.
        EXPECT_FLOAT_EQ(scale[1]->getValue(PARI::LAYER_TEMP, true)->getFloat(), 1.5f);
    }

    // Setting the combination succeeds and the conflict only shows in process(). The listener is
    // told of the failure with false, so an observer of the processing gets an answer in either
    // case, and the combination counts as not processed.
    TEST_F(CProcessorTest, StitchCounterCombinationInCombinationModeFailsProcessing)
    {
        setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, true) });
        makeTree({ { 0, 0 }, { 1, 1 } })->stitchCounterMode = true;
        CRecordingListener listener;
        mProcessor->addProcessorListener(&listener);
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        EXPECT_FALSE(mProcessor->process(0));
        EXPECT_TRUE(
            reported(mErrors, USPI::eErrorSewingModeInconsistent, "Combination has StitchCounter-Mode included   C"));
        EXPECT_EQ(listener.processed, std::vector<bool> { false });
        EXPECT_FALSE(mProcessor->isProcessed());
    }

    // Fetching and rewinding report the same error code with different texts, and the rewind's
    // text also carries the combination's title. Both are tried after setCombination(), so what is
    // missing is only the processing.
    TEST_F(CProcessorTest, FetchOrRewindWhileNotProcessedIsError26AndAFailedTreeRewindWarning10)
    {
        setUpWith({});
        makeTree({ { 0, 0 }, { 1, 1 } });
        CRecordingListener listener;
        mProcessor->addProcessorListener(&listener);
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        EXPECT_FALSE(mProcessor->getIterator().getNextCommand(false, false));
        EXPECT_TRUE(reported(mErrors, USPI::eErrorCombinationNotProcessed, "CProcessor::getNextCommand()"));
        // The failed fetch still reaches the listener, with an empty command that is recorded as
        // 0.
        EXPECT_EQ(listener.commands, std::vector<std::int32_t> { 0 });
        EXPECT_FALSE(mProcessor->rewind(0, 0, 0, 0));
        EXPECT_TRUE(reported(mErrors, USPI::eErrorCombinationNotProcessed, "CProcessor::rewind()   C"));

        ASSERT_TRUE(mProcessor->process(0));
        // Makes the tree itself refuse the rewind. The processor's rewind nevertheless returns
        // true, so a caller learns of the incomplete positioning from the report alone.
        m_tree->rewindResult = false;
        EXPECT_TRUE(mProcessor->rewind(0, 0, 1, 0));
        // Warnings are recorded with a negative code, which keeps them apart from errors in the
        // same list.
        EXPECT_TRUE(reported(mErrors, -USPI::eWarningRewindIncomplete, "CProcessor::rewind()   action"));
    }

    // --- range fitter ------------------------------------------------------------------

    struct CFitCase {
        // The feed asked for, to be held against the limit of 1.08 the fitter is configured with.
        double ffx;
        std::int32_t steps;
        // Expected on each step of the case, the last one included. It is also true for 1.0805,
        // which goes out undivided.
        bool force;
        // Tells whether the source fitted as it came, not whether the steps do. A split command
        // yields steps that fit and still counts as out of range.
        bool inRange;
    };

    // Against a limit of 1.08, a feed of 2.5 needs three steps because two would still be 1.25
    // each, and 1.085 needs two. The excess of 0.0005 in 1.0805 is too small for a second step,
    // yet it is no longer counted as in range. 0.5 passes as it is.
    TEST_F(CProcessorTest, FitterSplitsFeedsAboveTheLimitIntoEqualSteps)
    {
        const CFitCase cases[] = { { 2.5, 3, true, false }, { 1.085, 2, true, false }, { 1.0805, 1, true, false },
            { 0.5, 1, false, true } };
        for (const CFitCase& c : cases) {
            SCOPED_TRACE(c.ffx);
            mProcessor->configureRangeFitter(-4.5, 4.5, -1.08, 1.08, -6.0, 6.0);
            RcCommandPtr source = CCommand::create(eSewDualLayered, 0.0, 1.0, 0.0, -4.5, 4.5, c.ffx);
            RcCommandPtr output;
            std::vector<RcCommandPtr> steps;
            // The fitter takes the source by reference and empties it when the last step is out,
            // which is what ends the loop. The guard stops a source that never empties after ten
            // rounds.
            for (int guard = 0; source && guard < 10; ++guard) {
                mProcessor->fitCommandInRanges(source, output);
                steps.push_back(output);
            }
            ASSERT_EQ(static_cast<std::int32_t>(steps.size()), c.steps);
            double sum = 0.0;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                sum += steps[i]->getMyFFX();
                // Only the last step sews. The ones before it are partial moves, since sewing on
                // each would put extra stitches into the material.
                const bool last = i + 1 == steps.size();
                EXPECT_EQ(steps[i]->getType(), last ? eSewDualLayered : eMoveDualLayered);
                EXPECT_EQ(steps[i]->isPartial(), !last);
                if (!last) {
                    // The source has a Y of 1.0, but the moves before the sewing step carry 0, so
                    // the needle's part is not spent early.
                    EXPECT_DOUBLE_EQ(steps[i]->getMyY(), 0.0);
                }
                EXPECT_EQ(steps[i]->isForceStitchInStitch(), c.force);
            }
            // The steps together must give the feed asked for. The tolerance has room for 1.0805
            // being cut to the limit of 1.08.
            EXPECT_NEAR(sum, c.ffx, 0.002);
            EXPECT_EQ(mProcessor->wasLastFitInRange(), c.inRange);
        }
        // 2.5 in three steps of 0.8333...
        mProcessor->configureRangeFitter(-4.5, 4.5, -1.08, 1.08, -6.0, 6.0);
        RcCommandPtr source = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, -4.5, 4.5, 2.5);
        RcCommandPtr output;
        mProcessor->fitCommandInRanges(source, output);
        // Looks at the first step alone: 2.5 / 3 is 0.833. Equal steps are meant, not full ones of
        // 1.08 followed by a small rest.
        EXPECT_NEAR(output->getMyFFX(), 0.833, 0.001);
    }

    // Feeds of 0.005 and -0.005 are far below the limits, so one call suffices and leaves the
    // source empty. The command keeps its type and its Y of 0.25, unlike the partial moves of a
    // split, whose Y is 0.
    TEST_F(CProcessorTest, FitterPassesTinyFeedsUnchanged)
    {
        mProcessor->configureRangeFitter(-4.5, 4.5, -1.08, 1.08, -6.0, 6.0);
        RcCommandPtr source = CCommand::create(eMoveDualLayered, 0.5, 0.25, 0.005, -4.5, 4.5, -0.005);
        RcCommandPtr output;
        mProcessor->fitCommandInRanges(source, output);
        EXPECT_FALSE(source);
        EXPECT_EQ(output->getType(), eMoveDualLayered);
        EXPECT_DOUBLE_EQ(output->getMyY(), 0.25);
        EXPECT_TRUE(mProcessor->wasLastFitInRange());
    }

    // --- compilations -------------------------------------------------------------------

    TEST_F(CProcessorTest, DualLayeredCompilationRepeatsRestartTheXSum)
    {
        // Two actions make one command, so a repeat count of 3 gives three. All three have the
        // same X of 0.5: each repeat starts its sum afresh. A sum carried on from repeat to repeat
        // would move the later commands sideways.
        setUpWith({});
        CTestElement* tree = makeTree({ { 0.5, 0.0 }, { 1.0, 2.0 } });
        CTestElement* segment = tree->child(0)->child(0);
        segment->setProperty(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3));
        RcCommandList commands;
        double scaleX = 0, scaleY = 0;
        // Takes the tree directly, without setCombination() or process(). The scales start at 0
        // here and come back as 1.0, so it is the compilation that fills them in.
        ASSERT_TRUE(mProcessor->compileToDualLayeredCommands(RcElementPtr(tree), commands, scaleX, scaleY));
        ASSERT_EQ(commands.size(), 3u);
        for (const RcCommandPtr& c : commands) {
            EXPECT_DOUBLE_EQ(c->getMyX(), 0.5);
            EXPECT_DOUBLE_EQ(c->getMyY(), 0.5);
            EXPECT_DOUBLE_EQ(c->getMyFFY(), 2.0);
            EXPECT_FALSE(c->getBreakFlag());
        }
        EXPECT_DOUBLE_EQ(scaleX, 1.0);
        EXPECT_DOUBLE_EQ(scaleY, 1.0);
    }

    // The scaling to the published securing ranges:
    // CStitchManagerTest.CompiledListsFitTheLatestPublishedSecuringRanges.
    TEST_F(CProcessorTest, DualLayeredCompilationFlagsTheLastEnd)
    {
        // Five actions give four commands and no concatenation stitch. The last two carry the
        // break flag, and the mode 2 of the pattern's break is found on the final command.
        setUpWith({ intParameter(PARI::ZEL_FADE_DISTANCE_TO_STOP, 3) });
        CTestElement* tree = makeTree({ { 0, 0 }, { 0.25, 2.0 }, { 0.25, 2.0 }, { 0.25, 2.0 }, { 0.25, 2.0 } });
        tree->child(0)->setProperty(intParameter(PARI::SEW_BREAK_AT_END, 2));
        RcCommandList commands;
        double scaleX = 0, scaleY = 0;
        ASSERT_TRUE(mProcessor->compileToDualLayeredCommands(RcElementPtr(tree), commands, scaleX, scaleY));
        EXPECT_DOUBLE_EQ(scaleY, 1.0);
        EXPECT_DOUBLE_EQ(scaleX, 1.0);
        std::vector<bool> flags;
        for (const RcCommandPtr& c : commands) {
            EXPECT_DOUBLE_EQ(c->getMyFFY(), 2.0);
            flags.push_back(c->getBreakFlag());
        }
        EXPECT_EQ(flags, (std::vector<bool> { false, false, true, true }));
        EXPECT_EQ(commands.back()->getBreakMode(), 2);
    }

    // Each refusal has the same code and differs only in its text. The texts name the failed
    // condition and the titles involved, which lets the search in the growing list of reports tell
    // the four calls apart.
    TEST_F(CProcessorTest, CompilationsRefuseUnusableCombinationsWithError55)
    {
        setUpWith({});
        RcCommandList commands;
        double sx = 0, sy = 0;
        EXPECT_FALSE(mProcessor->compileToDualLayeredCommands(RcElementPtr(), commands, sx, sy));
        EXPECT_TRUE(reported(mErrors, USPI::eErrorSecuringCombination,
            "CProcessor::compileToDualLayeredCommands()  pCombination.isNull() == true"));
        // A single action is too little for either compilation, because a command arises between
        // two actions.
        makeTree({ { 0, 0 } });
        EXPECT_FALSE(mProcessor->compileToDualLayeredCommands(RcElementPtr(m_tree.get()), commands, sx, sy));
        EXPECT_TRUE(
            reported(mErrors, USPI::eErrorSecuringCombination, "CProcessor::compileToDualLayeredCommands()   S"));
        EXPECT_FALSE(mProcessor->compileToSecuringData(RcElementPtr(m_tree.get())));
        EXPECT_TRUE(reported(mErrors, USPI::eErrorSecuringCombination,
            "CProcessor::compileToSecuringData() --> \"ActionCount < 2\" --> combinationTitle: C  "
            "patternTitle: P  segmentTitle: S"));
        // Without a pattern the title of the combination is all the report can name; the pattern
        // and segment titles are absent from this text.
        RcTestElementPtr bare(new CTestElement(1, "B"));
        EXPECT_FALSE(mProcessor->compileToSecuringData(RcElementPtr(bare.get())));
        EXPECT_TRUE(reported(mErrors, USPI::eErrorSecuringCombination,
            "CProcessor::compileToSecuringData() --> \"pPattern == 0\" --> combinationTitle: B"));
    }

    // The creator already holds five securing commands after set-up. Finding exactly two
    // afterwards shows that the list was replaced and not extended.
    TEST_F(CProcessorTest, SecuringCompilationReplacesTheCreatorsSecuringData)
    {
        setUpWith({});
        EXPECT_EQ(mProcessor->getIterator().getCreator().getSecuringData().size(), 5u);
        makeTree({ { 0.1, 0 }, { 0.2, 0.5 }, { 0.3, -0.5 } });
        ASSERT_TRUE(mProcessor->compileToSecuringData(RcElementPtr(m_tree.get())));
        // Three actions give two commands. Their X is the running sum of the steps, 0.1 + 0.2 =
        // 0.3 and then 0.3 + 0.3 = 0.6, while the Y of the first command is the single step of
        // 0.2.
        RcCommandList data = mProcessor->getIterator().getCreator().getSecuringData();
        ASSERT_EQ(data.size(), 2u);
        EXPECT_DOUBLE_EQ(data.front()->getMyX(), 0.3);
        EXPECT_FLOAT_EQ(static_cast<float>(data.front()->getMyY()), 0.2F); // the steps are single precision
        EXPECT_DOUBLE_EQ(data.back()->getMyX(), 0.6);
        EXPECT_DOUBLE_EQ(data.back()->getMyFFX(), 0.0);
    }

    // The creator works on segments of the tree being sewn. When that tree is exchanged it must
    // forget them, as a pointer kept from the old tree would outlive the segment it points to.
    TEST_F(CProcessorTest, AReplacedCombinationLeavesNothingBehindInTheCreator)
    {
        setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false) });
        makeTree({ { 0.0, 0.0 }, { 0.5, 1.0 }, { 0.0, 1.0 } });
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        // Two fetches bring the creator into the first tree, so that there is something it could
        // leave behind.
        ASSERT_TRUE(mProcessor->getNextCommand(false));
        ASSERT_TRUE(mProcessor->getNextCommand(false));
        // The first tree goes with the next combination.
        makeTree({ { 0.0, 0.0 }, { -0.5, 2.0 }, { 0.0, 2.0 } });
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        EXPECT_EQ(mProcessor->getIterator().getCreator().getSegment(), nullptr);
        // Forgetting the old segment must not stop the sewing: the next fetch has to deliver a
        // command from the new tree.
        EXPECT_TRUE(mProcessor->getNextCommand(false));
    }

    // --- command iterator -----------------------------------------------------------------

    TEST_F(CProcessorTest, MakeDualLayeredTurnsMovesIntoMovesAndTheRestIntoSews)
    {
        // Each row gives the type before, the type after and the return value. The result is not a
        // mark of success: eSew and eStartSkip are converted too and still return false, while
        // moves and commands that are already dual layered return true.
        const std::pair<std::int32_t, std::pair<std::int32_t, bool>> table[]
            = { { eMove, { eMoveDualLayered, true } }, { eStopSkipMove, { eMoveDualLayered, true } },
                  { eSewDualLayered, { eSewDualLayered, true } }, { eMoveDualLayered, { eMoveDualLayered, true } },
                  { eSew, { eSewDualLayered, false } }, { eStartSkip, { eSewDualLayered, false } } };
        for (const auto& row : table) {
            RcCommandPtr c = CCommand::create(row.first, 0, 0, 0, -10, 10, 0);
            EXPECT_EQ(mProcessor->getIterator().makeDualLayered(c.get()), row.second.second) << row.first;
            EXPECT_EQ(c->getType(), row.second.first);
        }
        // Null gives false as well, so the return value alone does not separate it from a
        // converted stitch.
        EXPECT_FALSE(mProcessor->getIterator().makeDualLayered(nullptr));
    }

    // With both angles at 90 degrees the feed of 1.0 in Y direction becomes an FFX of -1.0, and
    // the Y of 0.5 reappears as an FFY of 0.5. Nothing is left in X, where the command started
    // with 1.0.
    TEST_F(CProcessorTest, RotationSnapsToThousandths)
    {
        RcCommandPtr c = CCommand::create(eSew, 1.0, 0.5, 1.0, -10, 10, 0.0);
        c->setMyOrientationAngle(90.0);
        c->setSecondOrientationAngle(90.0);
        CProcessor::CCommandIterator::rotate(*c);
        EXPECT_NEAR(c->getMyX(), 0.0, 1e-12);
        EXPECT_NEAR(c->getMyFFX(), -1.0, 1e-12);
        EXPECT_NEAR(c->getMyFFY(), 0.5, 1e-12);
        // No angle is set here, so the Y of 0.5 must come through exactly and not merely nearly.
        RcCommandPtr unrotated = CCommand::create(eSew, 1.23456, 0.5, 1.0, -10, 10, 0.0);
        CProcessor::CCommandIterator::rotate(*unrotated);
        EXPECT_DOUBLE_EQ(unrotated->getMyY(), 0.5);
    }

    // The X of an action is a step and not a place: 0, 1, 1 and -2 add up to the needle positions
    // 0, 1, 2 and 0. A command carries the position it starts from as X and the step to the next
    // one as Y.
    TEST_F(CProcessorTest, SewCommandsCarryThePreviousNeedleXAndKeepTheFeeds)
    {
        setUpWith({});
        makeTree({ { 0.0, 0.0 }, { 1.0, 0.5 }, { 1.0, 0.5 }, { -2.0, 0.5 } });
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        // Action -1 places the iterator ahead of the first action, so the concatenation stitch of
        // the pattern's start is among the commands.
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        std::vector<RcCommandPtr> out;
        for (int guard = 0; guard < 8; ++guard) {
            RcCommandPtr c = mProcessor->getIterator().getNextSewCommand(true);
            if (!c)
                break;
            out.push_back(c);
        }
        // The concatenation stitch, two stitches and the closing stop skip; then
        // the pattern is sewn again from its first stitch: the concatenation
        // stitch belongs to the pattern's start only.
        ASSERT_EQ(out.size(), 8u);
        // A repeat is three commands long. Entries 1 to 4 are compared with 4 to 7, and entry 0 is
        // left out because the concatenation stitch has no counterpart in the repeat.
        for (std::size_t i = 1; i + 3 < out.size(); ++i) {
            EXPECT_DOUBLE_EQ(out[i + 3]->getMyX(), out[i]->getMyX()) << i;
            EXPECT_DOUBLE_EQ(out[i + 3]->getMyY(), out[i]->getMyY()) << i;
            EXPECT_DOUBLE_EQ(out[i + 3]->getMyFFY(), out[i]->getMyFFY()) << i;
        }
        // Drops the repeat, so that the feed is summed over one pass only.
        out.resize(4);
        double feed = 0.0;
        for (const RcCommandPtr& c : out) {
            feed += c->getMyFFY();
            EXPECT_GE(c->getMyX(), -4.5);
            EXPECT_LE(c->getMyX(), 4.5);
        }
        // Three actions feed 0.5 each, which makes 1.5; the concatenation stitch therefore adds no
        // feed of its own.
        EXPECT_NEAR(feed, 1.5, 1e-9);
        // Each stitch sits at the X the one before it reached.
        EXPECT_DOUBLE_EQ(out[1]->getMyX(), 0.0);
        EXPECT_DOUBLE_EQ(out[1]->getMyY(), 1.0);
        // The positions go 0, 1, 2, and the last command swings back by -2.
        EXPECT_DOUBLE_EQ(out[2]->getMyX(), 1.0);
        EXPECT_DOUBLE_EQ(out[3]->getMyX(), 2.0);
        EXPECT_DOUBLE_EQ(out[3]->getMyY(), -2.0);
    }

    // --- the element walk ---------------------------------------------------------------

    class CElementWalkTest : public CProcessorTest {
    protected:
        // Patterns of the given kinds (0: none), each one segment of three
        // actions per entry of segments.
        void build(const std::vector<std::int32_t>& kinds, std::int32_t segments = 1)
        {
            // Set-up has to come first, as setCombination() refuses a tree without it. A failed
            // ASSERT in here leaves only this helper, and the calling test runs on.
            m_tree = RcTestElementPtr(new CTestElement(1, "C"));
            for (std::int32_t kind : kinds) {
                CTestElement* pattern = m_tree->addPattern("P");
                // Kind 0 leaves the property out altogether instead of storing a 0, so these
                // patterns are ones without a type.
                if (kind != 0)
                    pattern->setProperty(intParameter(PARI::SEW_PATTERN_TYPE, kind));
                for (std::int32_t s = 0; s < segments; ++s) {
                    CTestElement* segment = pattern->addSegment("S");
                    segment->addAction(0.0, 0.0);
                    segment->addAction(1.0, 0.5);
                    segment->addAction(-1.0, 0.5);
                }
            }
            ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
            ASSERT_TRUE(mProcessor->process(0));
            // Leaves the iterator ahead of the first action of pattern 0. Tests that need another
            // start rewind again after this call.
            ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        }
        // The (pattern, segment) of each action command of the element walk;
        // (-1, -1) where the walk stopped at a pattern's end.
        std::vector<std::pair<std::int32_t, std::int32_t>> walk(std::int32_t count)
        {
            // The count limits the fetches and not the entries: consecutive commands of the same
            // segment share one entry, so 80 fetches may give only a few.
            std::vector<std::pair<std::int32_t, std::int32_t>> visited;
            CProcessor::CCommandIterator& iterator = mProcessor->getIterator();
            for (std::int32_t i = 0; i < count; ++i) {
                RcCommandPtr c = iterator.getNextCommand(true, false);
                // An empty command has two meanings. At a pattern's end it is a pause after which
                // fetching goes on; without that sign the walk is over and the loop stops.
                if (!c && iterator.patternEnded()) {
                    visited.emplace_back(-1, -1);
                    continue;
                }
                if (!c)
                    break;
                std::int32_t p = -1, s = -1, a = -1;
                iterator.getPosition(p, s, a);
                // Positions without an action, such as the origin of a segment, are passed over.
                // Because equal neighbours are joined, a segment repeated directly after itself
                // shows up once unless a pattern end lies in between.
                if (a >= 0 && (visited.empty() || visited.back() != std::make_pair(p, s)))
                    visited.emplace_back(p, s);
            }
            return visited;
        }
        // A combination of one pattern without the concatenation stitch, so
        // that a segment's first action stays a skip start.
        CTestElement* plainPattern()
        {
            // Switches the concatenation stitch off both in the machine's input and on the
            // pattern. The pattern comes back empty: the caller adds the segments and then has to
            // set and process the combination itself.
            setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false) });
            m_tree = RcTestElementPtr(new CTestElement(1, "C"));
            CTestElement* pattern = m_tree->addPattern("P");
            pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
            return pattern;
        }
        // Reduces the visits to the order of patterns, at most six of them. Several segments in a
        // row of one pattern count once.
        static std::vector<std::int32_t> patternsOf(const std::vector<std::pair<std::int32_t, std::int32_t>>& visited)
        {
            std::vector<std::int32_t> out;
            std::int32_t last = -1;
            for (const auto& v : visited) {
                if (v.first >= 0 && v.first != last)
                    out.push_back(v.first);
                // Also takes over the -1 of a pattern end. That is what lets the same pattern
                // count again when it is sewn once more: (0, 0), (-1, -1), (0, 0) becomes 0, 0.
                last = v.first;
            }
            // The smaller of both sizes is used, as a plain resize to 6 would fill a short list
            // with zeros, which are valid pattern numbers.
            out.resize(std::min<std::size_t>(out.size(), 6));
            return out;
        }
    };

    // The kinds 35, 31 and 32 form a group only when the group walk is on. Here it is off, so the
    // walk never leaves pattern 0 however many patterns follow.
    TEST_F(CElementWalkTest, OutsideTheGroupWalkAPatternIsSewnAgainAtItsEnd)
    {
        setUpWith({});
        build({ 35, 31, 32, 0 });
        EXPECT_EQ(patternsOf(walk(40)), (std::vector<std::int32_t> { 0, 0, 0, 0, 0, 0 }));
        EXPECT_TRUE(trace.assertions.empty());
    }

    // The same kinds as in the test before, now with the group walk on. The walk goes from the 35
    // through the 31 to the 32 and back to the 35; pattern 3, of kind 0, lies behind the end of
    // the group and is not reached.
    TEST_F(CElementWalkTest, TheGroupWalkGoesThroughItsGroupAndBackToTheStartAndRaisesTheBreakAtEnd)
    {
        setUpWith({ intParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, 0, 0, 1) });
        mProcessor->setGroupWalkMode(true);
        build({ 35, 31, 32, 0 });
        EXPECT_EQ(patternsOf(walk(80)), (std::vector<std::int32_t> { 0, 1, 2, 0, 1, 2 }));
        double raised = 0.0;
        // Read through the operand interface, which delivers the number by reference and reports
        // with its return value whether the key is known.
        EXPECT_TRUE(mProcessor->getOperandValue(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, raised));
        EXPECT_EQ(raised, 1.0);
        EXPECT_TRUE(trace.assertions.empty());
    }

    // From pattern 0 the break is raised when a 32 follows directly or behind nothing but patterns
    // of kind 31. A pattern of kind 0 in between, as in { 0, 31, 0, 32 }, cancels it, and so does
    // a group walk that is switched off.
    TEST_F(CElementWalkTest, TheBreakAtEndIsRaisedOnlyBeforeTheGroupsEndingPattern)
    {
        struct CCase {
            std::vector<std::int32_t> kinds;
            bool groupWalk;
            double expected;
        };
        const CCase cases[] = {
            { { 0, 32 }, true, 1.0 },
            { { 0, 31, 31, 32 }, true, 1.0 },
            { { 0, 31, 0, 32 }, true, 0.0 },
            { { 0, 0, 32 }, true, 0.0 },
            { { 0, 32 }, false, 0.0 },
        };
        for (const CCase& c : cases) {
            setUpWith({ intParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, 0, 0, 1) });
            mProcessor->setGroupWalkMode(c.groupWalk);
            build(c.kinds);
            // Within the first pattern.
            walk(2);
            std::int32_t p = -1, s = -1, a = -1;
            mProcessor->getIterator().getPosition(p, s, a);
            // The expected values hold for pattern 0 only, so the walk must not have left it yet.
            ASSERT_EQ(p, 0);
            // Starts at a value no case expects, so an operand that was never written cannot pass
            // for 0.
            double raised = -1.0;
            EXPECT_TRUE(mProcessor->getOperandValue(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, raised));
            EXPECT_EQ(raised, c.expected) << c.kinds.size() << " patterns, group walk " << c.groupWalk;
        }
    }

    // Starting from pattern 3, the rewind looks backwards for the nearest 35. In { 35, 0, 35, 32 }
    // that is pattern 2 and not pattern 0. Without any 35 the rewind returns false and no pattern
    // is current.
    TEST_F(CElementWalkTest, ARewindToTheCombinationInTheCombinationModeGoesBackToTheLastGroupStart)
    {
        struct CCase {
            std::vector<std::int32_t> kinds;
            bool placed;
            std::int32_t pattern;
        };
        for (const CCase& c : { CCase { { 0, 35, 31, 32 }, true, 1 }, CCase { { 35, 0, 35, 32 }, true, 2 },
                 CCase { { 0, 31, 32, 0 }, false, -1 } }) {
            setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, true) });
            build(c.kinds);
            ASSERT_TRUE(mProcessor->rewind(3, 0, 1, 0));
            // Earlier rewinds count as well, so the counter is cleared right before the call under
            // test. One reset is expected even where no group start was found.
            m_tree->resets = 0;
            EXPECT_EQ(mProcessor->rewind(-1, -1, -1, 0), c.placed) << c.kinds[0] << c.kinds[1];
            std::int32_t p = -1, s = -1, a = -1;
            mProcessor->getIterator().getPosition(p, s, a);
            EXPECT_EQ(p, c.pattern);
            EXPECT_EQ(m_tree->resets, 1) << "the combination's repeat counters start again";
        }
    }

    // The group 35, 31 has no closing 32 and is ended by the end of the combination. The walk then
    // goes back to pattern 1, the group's start, and not to pattern 0.
    TEST_F(CElementWalkTest, AGroupThatRunsToTheLastPatternEndsThereAndStartsAgainAtItsStart)
    {
        setUpWith({});
        mProcessor->setGroupWalkMode(true);
        build({ 0, 35, 31 });
        // build() leaves the iterator in pattern 0, which lies outside the group, so the group's
        // start is chosen explicitly.
        ASSERT_TRUE(mProcessor->rewind(1, 0, -1, 0));
        const auto visited = walk(80);
        EXPECT_EQ(patternsOf(visited), (std::vector<std::int32_t> { 1, 2, 1, 2, 1, 2 }));
        // The walk stops at the group's end and reports it.
        ASSERT_GE(visited.size(), 4u);
        using TVisit = std::pair<std::int32_t, std::int32_t>;
        EXPECT_EQ(std::vector<TVisit>(visited.begin(), visited.begin() + 4),
            (std::vector<TVisit> { { 1, 0 }, { 2, 0 }, { -1, -1 }, { 1, 0 } }));
        // Reuses the set-up and the group walk mode from above: a lone pattern of kind 31 is start
        // and end in one and is sewn over and over.
        build({ 31 });
        EXPECT_EQ(patternsOf(walk(40)), (std::vector<std::int32_t> { 0, 0, 0, 0, 0, 0 }));
        EXPECT_TRUE(trace.assertions.empty());
    }

    // A segment with an explicit repeat count of 1 is stepped over, while segments without that
    // property are sewn. A pattern with a sibling index gives only its first segment. In
    // combination mode the walk ends after the last pattern instead of repeating it, so three
    // entries remain although 80 fetches were allowed.
    TEST_F(CElementWalkTest, CombinationModeStepsOverSegmentsSewnOnceAndSiblingPatternsAfterOneSegment)
    {
        setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, true) });
        build({ 0, 0 }, 3);
        m_tree->child(0)->child(1)->setProperty(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1));
        m_tree->child(1)->setProperty(intParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 0));
        using TVisit = std::pair<std::int32_t, std::int32_t>;
        EXPECT_EQ(walk(80), (std::vector<TVisit> { { 0, 0 }, { 0, 2 }, { 1, 0 } }));
        // The segments stepped over are done with as the ones sewn are.
        for (const TVisit& at : { TVisit { 0, 1 }, TVisit { 1, 1 } })
            EXPECT_EQ(m_tree->child(at.first)->child(at.second)->segmentsDone, 1) << at.first << " " << at.second;
        EXPECT_TRUE(trace.assertions.empty());
    }

    // Two actions form a skip start and its stop. With true they come back as one stitch, which
    // bears the index 1 of the stop but the X of the start. With false the start comes alone, with
    // index 0 and no swing.
    TEST_F(CElementWalkTest, AssembledUpdatesJoinASkipStartWithItsStopAtTheStartsX)
    {
        CTestElement* segment = plainPattern()->addSegment("S");
        segment->addAction(0.0, 0.0);
        segment->addAction(2.0, 0.5);
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        // Works on a copy, so the processor's own iterator is not the one being moved. The second
        // reading below takes another copy and rewinds it to the same place, as this one has moved
        // on by then.
        CProcessor::CCommandIterator joined(mProcessor->getIterator());
        ASSERT_TRUE(joined.rewind(0, 0, 0, true, 0));
        RcCommandPtr c = joined.getNextUpdatedAssembledSewCommand(RcCommandPtr(), true);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->getType(), eSew);
        EXPECT_EQ(c->getElementIndex(), 1);
        CProcessor::CCommandIterator alone(mProcessor->getIterator());
        ASSERT_TRUE(alone.rewind(0, 0, 0, true, 0));
        RcCommandPtr start = alone.getNextUpdatedAssembledSewCommand(RcCommandPtr(), false);
        ASSERT_TRUE(start);
        EXPECT_EQ(start->getType(), eStartSkip);
        EXPECT_EQ(start->getElementIndex(), 0);
        EXPECT_DOUBLE_EQ(start->getMyY(), 0.0);
        EXPECT_DOUBLE_EQ(c->getMyX(), start->getMyX());
    }

    // Two segments of three actions put the pattern's end at segment 1, action 2. A break held by
    // the action counts at that action, one held by the segment at its last action, and one held
    // by the pattern only at the pattern's end.
    TEST_F(CElementWalkTest, TheBreakModeOfThePositionFollowsItsRulesInOrder)
    {
        struct CCase {
            const char* name;
            bool combinationMode;
            std::int32_t on107;
            PARI::PARAM_ID owner; // 4 action, 3 segment, 2 pattern: who holds SEW_BREAK_AT_END 5
            bool patternDone;
            std::int32_t segment, action;
            std::int32_t expected;
        };
        // 107 and a finished condition give mode 1 at the pattern's end, and nothing before it. In
        // combination mode 107 still counts there, whereas the pattern's own mode 5 is ignored and
        // gives 0.
        const CCase cases[] = {
            { "no action", false, 0, 0, false, 0, -1, 0 },
            { "the action's own", false, 0, 4, false, 0, 1, 5 },
            { "the pattern's at its end", false, 0, 2, false, 1, 2, 5 },
            { "the pattern's before its end", false, 0, 2, false, 0, 2, 0 },
            { "the segment's on its last action", false, 0, 3, false, 0, 2, 5 },
            { "107 at the pattern's end", false, 1, 0, false, 1, 2, 1 },
            { "107 before the pattern's end", false, 1, 0, false, 1, 1, 0 },
            { "the pattern's condition done at its end", false, 0, 0, true, 1, 2, 1 },
            { "combination mode, 107 at the end", true, 1, 0, false, 1, 2, 1 },
            { "combination mode ignores the pattern's", true, 0, 2, false, 1, 2, 0 },
        };
        for (const CCase& c : cases) {
            setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, c.combinationMode),
                intParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, c.on107, 0, 1) });
            build({ 0, 0 }, 2);
            CTestElement* pattern = m_tree->child(0);
            CTestElement* holder = c.owner == 2 ? pattern
                : c.owner == 3                  ? pattern->child(0)
                : c.owner == 4                  ? pattern->child(0)->child(1)
                                                : nullptr;
            if (holder != nullptr)
                holder->setProperty(intParameter(PARI::SEW_BREAK_AT_END, 5));
            // A condition of zero steps is done from the start, which stands for a pattern that
            // has nothing left to repeat.
            if (c.patternDone)
                pattern->condition = RcRepeatConditionPtr(new CStepCondition(0));
            // The processor's rewind clears 107.
            mProcessor->getControlInputParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END)->setTempInt(c.on107);
            CProcessor::CCommandIterator& iterator = mProcessor->getIterator();
            // Uses the iterator's rewind and not the processor's, because the latter would wipe
            // out the value just set.
            ASSERT_TRUE(iterator.rewind(0, c.segment, c.action, true, 0)) << c.name;
            EXPECT_EQ(iterator.getBreakMode(0, 0), c.expected) << c.name;
        }
        EXPECT_TRUE(trace.assertions.empty());
    }

    // The first part joins a start and its stop into one stitch. The second starts on a stop that
    // is followed by eight segments without actions, more than one command may take in, so the
    // limit and not the end of the empty run stops the merging.
    TEST_F(CElementWalkTest, SkipStartAndStopMakeOneStitchAndAStopMergesAtMostSixCommands)
    {
        CTestElement* pattern = plainPattern();
        CTestElement* pair = pattern->addSegment("S");
        pair->addAction(1.0, 0.0);
        pair->addAction(0.5, 0.5);
        CTestElement* three = pattern->addSegment("S");
        three->addAction(0.0, 0.0);
        three->addAction(0.5, 0.5);
        three->addAction(0.0, 0.5);
        // Segments without actions give only their origins.
        for (int i = 0; i < 8; ++i)
            pattern->addSegment("empty");
        pattern->addSegment("last")->addAction(0.0, 0.0);
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        CProcessor::CCommandIterator& iterator = mProcessor->getIterator();
        ASSERT_TRUE(iterator.rewind(0, 0, 0, true, 0));
        RcCommandPtr single = iterator.makeSewCommand(RcCommandPtr(), true);
        ASSERT_TRUE(single);
        EXPECT_EQ(single->getType(), eSew);
        EXPECT_TRUE(single->isForceStitchInStitch());
        EXPECT_DOUBLE_EQ(single->getMyY(), -single->getMyX());

        // Action 2 is the last of the three actions in segment 1 and thus the stop of that
        // segment.
        ASSERT_TRUE(iterator.rewind(0, 1, 2, true, 0));
        RcCommandPtr stop = iterator.makeSewCommand(RcCommandPtr(), true);
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->getType(), eSew);
        std::int32_t p = -1, s = -1, a = -1;
        // The position afterwards shows how far the merging went: segment 7 leaves two of the
        // empty segments untouched for later commands.
        iterator.getPosition(p, s, a);
        // The stop at segment 1 took the origins of segments 2 to 7.
        EXPECT_EQ(s, 1 + 1 + iterator.getMergeLimit());
        EXPECT_TRUE(trace.assertions.empty());
    }

    // Entering the first group at pattern 0 or 1 leads on to pattern 3, the first one behind it.
    // Pattern 2, the closing 32, and the ungrouped pattern 3 are kept. Behind the group that
    // starts at pattern 4 nothing follows, so the positioning fails.
    TEST_F(CElementWalkTest, PositioningOnAGroupMovesToTheNextGroup)
    {
        setUpWith({});
        mProcessor->setGroupWalkMode(true);
        build({ 35, 31, 32, 0, 35, 32 });
        struct CCase {
            std::int32_t pattern;
            std::int32_t expected;
        };
        for (const CCase c : { CCase { 0, 3 }, CCase { 1, 3 }, CCase { 2, 2 }, CCase { 3, 3 }, CCase { 4, -1 } }) {
            const bool moved = mProcessor->positionIterator(c.pattern, 0, 0);
            std::int32_t p = -1, s = -1, a = -1;
            mProcessor->getIterator().getPosition(p, s, a);
            EXPECT_EQ(moved, c.expected >= 0) << c.pattern;
            // After a failed positioning the place of the iterator is left open, so only the
            // return value is checked then.
            if (c.expected >= 0) {
                EXPECT_EQ(p, c.expected) << c.pattern;
            }
        }
        // With the group walk off, the position asked for is taken literally, even in the middle
        // of what would be a group.
        mProcessor->setGroupWalkMode(false);
        ASSERT_TRUE(mProcessor->positionIterator(1, 0, 2));
        std::int32_t p = -1, s = -1, a = -1;
        mProcessor->getIterator().getPosition(p, s, a);
        EXPECT_EQ(std::make_tuple(p, s, a), std::make_tuple(1, 0, 2));
    }

    // The pattern's condition is done from the start, so there is nothing it still has to repeat.
    // A resync may then give up the rest of the pass and go back to the first stitch; without the
    // request the fetch would simply go on to the following stitch.
    TEST_F(CElementWalkTest, AResyncInLengthControlThreeDropsTheRestOfADonePattern)
    {
        setUpWith({ intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 3) });
        build({ 0 });
        m_tree->child(0)->condition = RcRepeatConditionPtr(new CStepCondition(0));
        // Takes the concatenation stitch out of the way. It belongs to the start only, so the
        // command after it is the one that must come again.
        ASSERT_TRUE(mProcessor->getNextCommand(false));
        RcCommandPtr first = mProcessor->getNextCommand(false);
        ASSERT_TRUE(first);
        const double firstFFY = first->getMyFFY();
        const double firstX = first->getMyX();
        mProcessor->requestCommandResync();
        // The pattern's rest is dropped: sewing goes on with its first stitch.
        RcCommandPtr resynced = mProcessor->getNextCommand(false);
        ASSERT_TRUE(resynced);
        EXPECT_DOUBLE_EQ(resynced->getMyFFY(), firstFFY);
        EXPECT_DOUBLE_EQ(resynced->getMyX(), firstX);
        // The request is used up.
        RcCommandPtr next = mProcessor->getNextCommand(false);
        // A request that stayed in force would send each further fetch back to the first stitch;
        // here the walk moves on, with the feed of 0.5 of an ordinary action.
        ASSERT_TRUE(next);
        EXPECT_DOUBLE_EQ(next->getMyFFY(), 0.5);
    }

    // The first segment's condition allows three passes and the second segment has none, so it is
    // visited once. Combination mode makes the walk end by itself, which gives a finite number of
    // visits to count.
    TEST_F(CElementWalkTest, EveryActionIsVisitedAsOftenAsItsSegmentRepeats)
    {
        setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, true) });
        build({ 0 }, 2);
        CTestElement* repeated = m_tree->child(0)->child(0);
        repeated->condition = RcRepeatConditionPtr(new CStepCondition(3));
        // Goes back to the start after the condition was attached, so the count begins with a full
        // first pass.
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        std::int32_t visits[2][3] = {};
        CProcessor::CCommandIterator& iterator = mProcessor->getIterator();
        for (int guard = 0; guard < 100; ++guard) {
            if (!iterator.getNextCommand(true, false))
                break;
            std::int32_t p = -1, s = -1, a = -1;
            iterator.getPosition(p, s, a);
            // Origins have no action index and must not be used to index the table, which holds
            // exactly two segments of three actions.
            if (p == 0 && s >= 0 && a >= 0)
                ++visits[s][a];
        }
        // The skip start of the first pass also gives the concatenation stitch.
        EXPECT_EQ(visits[0][0], 3 + 1);
        EXPECT_EQ(visits[1][0], 1);
        for (std::int32_t a = 1; a < 3; ++a) {
            EXPECT_EQ(visits[0][a], 3) << a;
            EXPECT_EQ(visits[1][a], 1) << a;
        }
        // One step for each pass: a condition stepped twice within a pass would end the repeats
        // too soon.
        EXPECT_EQ(repeated->steps, 3);
    }

    // Two patterns of two segments end four segments, two patterns and one combination. The ends
    // are nested, so the last command reports all three at once instead of spreading them over
    // several fetches.
    TEST_F(CElementWalkTest, TheFetchReportsTheEndsOfSegmentsPatternsAndTheCombination)
    {
        setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, true) });
        build({ 0, 0 }, 2);
        std::int32_t segments = 0, patterns = 0, combinations = 0;
        bool lastEndsAll = false;
        for (int guard = 0; guard < 60; ++guard) {
            // Fresh flags for each fetch, so that an end reported earlier cannot be counted again.
            CProcessor::CFetchFlags ended;
            RcCommandPtr c = mProcessor->getIterator().getNextSewCommand(true, &ended);
            if (!c)
                break;
            segments += ended.segmentEnded ? 1 : 0;
            patterns += ended.patternEnded ? 1 : 0;
            combinations += ended.combinationEnded ? 1 : 0;
            // Overwritten with each command; after the loop it holds what the very last one
            // reported.
            lastEndsAll = ended.segmentEnded && ended.patternEnded && ended.combinationEnded;
        }
        EXPECT_EQ(segments, 4);
        EXPECT_EQ(patterns, 2);
        EXPECT_EQ(combinations, 1);
        EXPECT_TRUE(lastEndsAll);
    }

    // To find a break in time the iterator looks past the current command and so crosses segment
    // ends before they are sewn. If that preview stepped the repeat condition, the three passes
    // would be used up early and the count would no longer be 3.
    TEST_F(CElementWalkTest, TheBreakLookAheadLeavesTheRepeatConditionsAlone)
    {
        setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, true) });
        build({ 0 }, 2);
        CTestElement* repeated = m_tree->child(0)->child(0);
        repeated->condition = RcRepeatConditionPtr(new CStepCondition(3));
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        for (int guard = 0; guard < 100; ++guard) {
            if (!mProcessor->getIterator().getNextSewCommand(false))
                break;
        }
        // Three passes of the first segment, each stepped once; the segment is
        // reached again twice by the sewing walk alone.
        EXPECT_EQ(repeated->steps, 3);
        EXPECT_EQ(repeated->segmentsDone, 2);
    }

    // The peek has to give the same type, X and feed as the fetch that follows it, while pattern,
    // segment and action stay where they are. It starts after one real fetch, so a position exists
    // that could be disturbed.
    TEST_F(CElementWalkTest, APeekShowsTheNextCommandWithoutMovingTheIterator)
    {
        setUpWith({});
        build({ 0 });
        CProcessor::CCommandIterator& iterator = mProcessor->getIterator();
        ASSERT_TRUE(iterator.getNextSewCommand(true));
        std::int32_t p = -1, s = -1, a = -1;
        iterator.getPosition(p, s, a);
        RcCommandPtr peeked = mProcessor->peekNextCommand();
        ASSERT_TRUE(peeked);
        std::int32_t p2 = -1, s2 = -1, a2 = -1;
        iterator.getPosition(p2, s2, a2);
        EXPECT_EQ(std::make_tuple(p, s, a), std::make_tuple(p2, s2, a2));
        RcCommandPtr next = iterator.getNextSewCommand(true);
        ASSERT_TRUE(next);
        EXPECT_EQ(peeked->getType(), next->getType());
        EXPECT_DOUBLE_EQ(peeked->getMyX(), next->getMyX());
        EXPECT_DOUBLE_EQ(peeked->getMyFFY(), next->getMyFFY());
        // A reset takes the position away, and without one there is no next command to show.
        mProcessor->reset(0);
        EXPECT_FALSE(mProcessor->peekNextCommand());
    }

} // namespace
} // namespace USP::test

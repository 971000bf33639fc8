/*
 * Drives the stitch manager through its public calls on the SWC thread and compares the call texts
 * that the test processor and controller have recorded. Work is handed over in onSwc blocks: a
 * check inside a block sees posted events still waiting, a check after it sees their effect. A
 * bare take() before the step under test empties the record, so that later matches can only come
 * from that step. The fixture adds a real combination starter, because restarts and rewinds run
 * through it.
 */
#include "swc/swc/cstitchmanager.h"

#include "parameters/pari/paramids.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/swcevents.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using SWC::test::CSwcModeChangerTest;

class StitchManager : public CSwcModeChangerTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the lines below use its processor, controller and manager
        // thread.
        CSwcModeChangerTest::SetUp();
        SWC::CSWCHelper::setProcessor(&processor);
        onSwc([this] {
            starter = std::make_unique<SWC::CSwcCombinationStarter>(controller, mgr->getThread());
            starter->startBehavior();
        });
        // The controller gets a plain pointer and the fixture keeps ownership. It is set before
        // boot(), so the booted manager finds a starter.
        controller->starter = starter.get();
        boot();
    }
    void TearDown() override
    {
        // Released here on the SWC thread, where it was made. Left to the fixture's destructor, it
        // would outlive the base's TearDown.
        onSwc([this] { starter.reset(); });
        SWC::CSWCHelper::setProcessor(nullptr);
        CSwcModeChangerTest::TearDown();
    }
    bool traced(const std::string& text)
    {
        // Only a whole trace text counts as a match, not a part of one.
        const auto all = texts("SWC");
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    std::unique_ptr<SWC::CSwcCombinationStarter> starter;
};

TEST_F(StitchManager, EnteringEditingTwiceBeforeItsDispatchPostsOnce)
{
    // Both calls share one block, so the first event is still undispatched when the second call
    // comes, and the waiting count must stay at 1.
    onSwc([this] {
        stitch->enterEditing();
        stitch->enterEditing();
        EXPECT_EQ(SWC::evSWCEnterEditing::getWaitingCount(), 1U);
    });
    EXPECT_TRUE(stitch->isEditing());
    EXPECT_EQ(stitch->getState(), 1);
    onSwc([this] { stitch->quitEditing(); });
    EXPECT_FALSE(stitch->isEditing());
}

TEST_F(StitchManager, TheStartIsConfirmedInTheCallOrTwoDispatchesLater)
{
    processor.selectedPattern = 2;
    for (const bool useEvents : { false, true }) {
        SWC::test::setConfigurationKey(
            configuration, "UseEventsForNotifyImmediatelyBeforeStart", useEvents ? "1" : "0");
        // Makes sure the key has taken effect. Otherwise both rounds could take the same path and
        // still pass.
        ASSERT_EQ(configuration.MyUseEventsForNotifyImmediatelyBeforeStart(), useEvents);
        onSwc([this] { stitch->enterEditing(); });
        controller->take();
        onSwc([&] {
            stitch->startSewing(7);
            // Without events the confirmation is already recorded when startSewing returns. With
            // events it must still be absent here and turns up only in the take() after the block.
            EXPECT_EQ(has(controller->calls, "doConfirmReadyForStart 7"), !useEvents);
        });
        const auto calls = controller->take();
        EXPECT_TRUE(has(calls, "doConfirmReadyForStart 7")) << useEvents;
        // The restart from the selected pattern, without an action.
        EXPECT_TRUE(has(calls, "initCombination 2")) << useEvents;
        EXPECT_FALSE(stitch->isEditing());
    }
}

// The restart from the selection puts the supply onto the selected element,
// never back onto the action it stands on: that action's command would be
// made anew and the stitches after it merged into one.
TEST_F(StitchManager, TheRestartFromTheSelectionLeavesTheSupplyWhereItStandsWithoutOne)
{
    processor.pattern = 0;
    processor.segment = 0;
    processor.action = 0;
    // With -1 nothing is selected, so neither a positioning nor an initCombination is expected.
    // With 1 the supply goes from pattern 0 to "positionIterator 1 -1 -1", the element as a whole
    // and not an action in it.
    for (const std::int32_t selected : { -1, 1 }) {
        processor.selectedPattern = selected;
        onSwc([this] { stitch->enterEditing(); });
        controller->take();
        processor.take();
        onSwc([this] { stitch->startSewing(7); });
        const auto moved = processor.take();
        const auto calls = controller->take();
        EXPECT_FALSE(has(moved, "positionIterator 0 0 0")) << selected;
        EXPECT_EQ(has(moved, "positionIterator 1 -1 -1"), selected == 1);
        EXPECT_EQ(has(calls, "initCombination 1"), selected == 1);
        EXPECT_FALSE(has(calls, "doForceProcessTrigger")) << selected;
    }
}

TEST_F(StitchManager, RemovingWhileTheMachineRunsIsRefused)
{
    // A refusal has to leave three marks: the warning text, no change to editing, and no
    // removePattern call. The same request with the drive stopped then shows that the running
    // drive was the cause.
    drive.running = true;
    onSwc([this] { stitch->removePatternFromCombination(1, controller); });
    EXPECT_TRUE(traced("machine is running --> function NOT supported"));
    EXPECT_FALSE(stitch->isEditing());
    EXPECT_FALSE(has(processor.take(), "removePattern 1"));

    drive.running = false;
    onSwc([this] { stitch->removePatternFromCombination(1, controller); });
    EXPECT_TRUE(stitch->isEditing());
    // No rewind mode on the combination: the selection goes.
    EXPECT_TRUE(stitch->isDeselected());
    EXPECT_TRUE(has(processor.take(), "removePattern 1"));
}

TEST_F(StitchManager, ALoadRewindsTheStarterOfItsLengthControlKind)
{
    // Modes 1, 3, 4 and 7 expect a rewind to pattern 0, while 0 and 8 expect none. The load itself
    // succeeds in every row.
    struct {
        std::int32_t mode;
        bool rewinds;
    } const cases[] = { { 0, false }, { 8, false }, { 1, true }, { 3, true }, { 4, true }, { 7, true } };
    for (const auto& c : cases) {
        processor.links[{ PARI::SEW_LENGTH_CONTROL_MODE, -1 }] = c.mode;
        processor.take();
        onSwc([this] { EXPECT_TRUE(stitch->loadNewCombination(nullptr, controller)); });
        EXPECT_EQ(has(processor.take(), "rewind 0 -1 -1 0"), c.rewinds) << c.mode;
    }
    // When the processor turns the load down, its false must reach the caller.
    processor.answers["loadNewCombination"] = false;
    onSwc([this] { EXPECT_FALSE(stitch->loadNewCombination(nullptr, controller)); });
}

TEST_F(StitchManager, AResetMapsTheReplayingKindsToRecording)
{
    processor.links[{ PARI::SEW_MM_COUNTER_IS_ACTIVE, -1 }] = 1;
    // Each pair is the mode before the reset and the mode expected after it: 7 becomes 6, 3
    // becomes 2, 1 becomes 5, and 4 stays.
    for (const auto& [mode, written] : { std::pair { 7, 6 }, { 3, 2 }, { 1, 5 }, { 4, 4 } }) {
        processor.links[{ PARI::SEW_LENGTH_CONTROL_MODE, -1 }] = mode;
        processor.take();
        onSwc([this] { stitch->resetStitchSettings(2, 5); });
        const auto calls = processor.take();
        EXPECT_TRUE(has(calls, "clearParameterLayer 2 5")) << mode;
        EXPECT_EQ((processor.links[{ PARI::SEW_LENGTH_CONTROL_MODE, -1 }]), written) << mode;
        // A mode that maps to itself must not be written again, so 4 expects no
        // setControlLinkValue, while 7 expects one carrying 6.
        EXPECT_EQ(has(calls, "setControlLinkValue 82 -1 " + std::to_string(written) + " 2"), mode != written) << mode;
    }
}

TEST_F(StitchManager, PatternZeroSelectsNothing)
{
    // selectPattern takes its number by non-const reference, so the zero needs a variable of its
    // own.
    std::int32_t none = 0;
    onSwc([&] { EXPECT_FALSE(stitch->selectPattern(none)); });
    EXPECT_FALSE(stitch->isEditing());
}

TEST_F(StitchManager, WorkingAndEditingComeBackToTheirLastSubState)
{
    onSwc([this] {
        stitch->enterEditing();
        stitch->invalidateSelection();
    });
    ASSERT_TRUE(stitch->isDeselected());
    controller->take();
    onSwc([this] { stitch->releaseTieUpStitches(); });
    EXPECT_TRUE(stitch->isDeselected());
    // The whole list is compared, so order matters and an extra call fails: the element pointer is
    // notified both before and after the release.
    EXPECT_EQ(controller->take(),
        (std::vector<std::string> {
            "notifyElementPointer 0", "releaseConfiguredTieUpStitches 0", "notifyElementPointer 0" }));
    // Post-processing restarts the starter at the current pattern and keeps the state.
    processor.pattern = 1;
    // The rewind must name pattern 1, the processor's current pattern set just above, and the
    // deselected state must outlast the restart.
    onSwc([this] { stitch->requestPostProcessing(true); });
    EXPECT_TRUE(stitch->isDeselected());
    EXPECT_TRUE(has(processor.take(), "rewind 1 -1 -1 0"));
    EXPECT_TRUE(has(controller->take(), "doUpdateThreadTension"));
}

TEST_F(StitchManager, SewingAfterDeselectedEditingRestartsAtTheSelectedPattern)
{
    onSwc([this] {
        stitch->enterEditing();
        stitch->invalidateSelection();
    });
    ASSERT_TRUE(stitch->isDeselected());
    // Current and selected pattern differ on purpose. Only a restart that goes by the selection
    // gives 2 in both texts below.
    processor.pattern = 0;
    processor.selectedPattern = 2;
    controller->take();
    processor.take();
    onSwc([this] { stitch->startSewing(1); });
    EXPECT_TRUE(has(processor.take(), "positionIterator 2 -1 -1"));
    EXPECT_TRUE(has(controller->take(), "notifyProcessorPosition 2"));
}

} // namespace

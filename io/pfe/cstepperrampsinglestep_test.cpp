/*
 * Drives the recorder both ways: by calling its callback methods directly and by letting prepare()
 * walk a strategy. Playback is then checked through the phases, currents and durations that
 * nextStep() hands out. The assertions gathered by mTrace are part of the result: correct use must
 * leave none, and each misuse exactly one. takeAssertions() empties the list, so each check counts
 * only what came since the one before.
 */
#include "io/pfe/cstepperrampsinglestep.h"

#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/iopi/cstepperrampstrategysetcurrenttable.h"
#include "io/iopi/cstepperrampstrategyusecurrenttable.h"
#include "io/iopi/cstepperrampstrategyusestepdivisor.h"
#include "io/testing/iopitestsupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using PFE::CStepperRampSingleStep;
using namespace IOPI::test;

// Entry p holds 100 + p, so a current of 115 shows that entry 15 was read.
std::vector<std::int32_t> table(std::size_t size)
{
    std::vector<std::int32_t> entries(size);
    std::iota(entries.begin(), entries.end(), 100);
    return entries;
}

// GoogleTest builds a new fixture for each test, so a test starts with an empty recorder, table
// index 0 and divisor 0.
class SingleStep : public testing::Test {
protected:
    // Plays every step; the phases reached, in order.
    std::vector<std::int32_t> play(std::int32_t phase = 0)
    {
        std::vector<std::int32_t> phases;
        std::int32_t current = 0;
        std::uint16_t duration = 0;
        // The bound of 100 phases ends the loop even if the playback never reported its end.
        while (mRecorder.nextStep(phase, current, duration) && phases.size() < 100)
            phases.push_back(phase);
        return phases;
    }

    COsServices mOs;
    TCSI::CTestTraceController mTrace;
    CStepperRampSingleStep mRecorder;
};

TEST_F(SingleStep, ABlockIsRecordedOncePerRepeat)
{
    mRecorder.setCurrentTable(table(16), 0, nullptr);
    // The recorded pass and two copies make six steps; the one after the block is the seventh.
    mRecorder.beginBlock(3);
    mRecorder.addStep(500);
    mRecorder.addStep(400);
    mRecorder.endBlock();
    mRecorder.addStep(300);
    // Lengthens the step of 300 to 350 and adds no step of its own.
    mRecorder.addDelay(50);
    ASSERT_EQ(mRecorder.getSteps().size(), 7u);
    std::vector<std::uint16_t> durations;
    for (const CStepperRampSingleStep::CStep& step : mRecorder.getSteps())
        durations.push_back(step.durationUs);
    EXPECT_EQ(durations, (std::vector<std::uint16_t> { 500, 400, 500, 400, 500, 400, 350 }));
    EXPECT_TRUE(mTrace.takeAssertions().empty());
}

TEST_F(SingleStep, PlaybackAdvancesByTheTableSizeOverFourAndTheDivisor)
{
    const struct {
        std::size_t size;
        std::uint16_t divisor;
        std::int32_t advance;
    } cases[] = { { 8, 1, 2 }, { 8, 2, 1 }, { 16, 1, 4 }, { 16, 2, 2 }, { 16, 4, 1 }, { 32, 1, 8 }, { 32, 8, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " / " << c.divisor);
        // An empty ramp serves as a reset between the cases. It has to come before
        // setCurrentTable(), because prepare() drops the tables and slots.
        mRecorder.prepare(simpleRamp({}), 0, 0);
        mRecorder.setCurrentTable(table(c.size), 0, nullptr);
        mRecorder.setStepDivisor(c.divisor);
        for (int i = 0; i < 3; ++i)
            mRecorder.addStep(100);
        const auto size = static_cast<std::int32_t>(c.size);
        // Size 32 with divisor 1 gives 9, 17 and 25. Three steps of at most a quarter of the table
        // from phase 1 stay below the size, so nothing wraps here; the backward move below covers
        // that.
        EXPECT_EQ(play(1),
            (std::vector<std::int32_t> {
                (1 + c.advance) % size, (1 + 2 * c.advance) % size, (1 + 3 * c.advance) % size }));
    }
    EXPECT_TRUE(mTrace.takeAssertions().empty());
}

TEST_F(SingleStep, ARecordedMoveBackwardsWithAnItemPlaysBackThatWay)
{
    auto* root = IOPI::CStepperRampStrategyRoot::createCounted();
    IOPI::CStepperRampStrategyRef strategy(root);
    // Table, index and divisor go in ahead of the ramp, since a step keeps what is in force when
    // it is added.
    auto* set = new IOPI::CStepperRampStrategySetCurrentTable();
    set->setTable(3, table(16));
    root->addChild(set);
    auto* use = new IOPI::CStepperRampStrategyUseCurrentTable();
    use->setTableIdx(3);
    root->addChild(use);
    auto* divisor = new IOPI::CStepperRampStrategyUseStepDivisor();
    divisor->setStepDivisor(2);
    root->addChild(divisor);
    root->addChild(simpleRamp({ 900, 800, 700 }));

    EXPECT_TRUE(mRecorder.prepare(strategy, -3, 5000));
    // The ramp has three durations, so the fourth step asked for stays uncovered and prepare()
    // returns false.
    EXPECT_FALSE(mRecorder.prepare(strategy, -4, 5000)) << "a step is left";
    // Replaces the record of the walk that fell short and puts the playback back to its start.
    EXPECT_TRUE(mRecorder.prepare(strategy, -3, 5000));
    std::int32_t phase = 1;
    std::int32_t current = 0;
    std::uint16_t duration = 0;
    ASSERT_TRUE(mRecorder.nextStep(phase, current, duration));
    // The advance is 16 / 4 / 2 = 2, so phase 1 goes to -1 and wraps to 15.
    EXPECT_EQ(phase, 15);
    EXPECT_EQ(current, 115);
    EXPECT_EQ(duration, 900);
    EXPECT_EQ(play(phase), (std::vector<std::int32_t> { 13, 11 }));

    // A walk that sets no table index and no divisor goes on with the last
    // walk's.
    auto* again = IOPI::CStepperRampStrategyRoot::createCounted();
    IOPI::CStepperRampStrategyRef bare(again);
    // The index 3 outlives prepare() but the slot's table does not, so the table must be loaded
    // again.
    auto* reload = new IOPI::CStepperRampStrategySetCurrentTable();
    reload->setTable(3, table(16));
    again->addChild(reload);
    again->addChild(simpleRamp({ 900, 800, 700 }));
    EXPECT_TRUE(mRecorder.prepare(bare, 3, 5000));
    // Forward again from phase 1 by the kept divisor 2: the direction does not carry over from the
    // backward walk.
    EXPECT_EQ(play(1), (std::vector<std::int32_t> { 3, 5, 7 }));
    EXPECT_TRUE(mTrace.takeAssertions().empty());

    // An item index sets the phase instead of stepping.
    mRecorder.prepare(simpleRamp({}), 0, 0);
    mRecorder.setCurrentTable(table(16), 0, nullptr);
    mRecorder.useCurrentTable(0);
    mRecorder.setStepDivisor(2);
    mRecorder.addStep(100);
    mRecorder.useCurrentTableItem(9);
    mRecorder.addStep(100);
    mRecorder.addStep(100);
    // The first step goes from 0 to 2, the item puts the second on 9, and the third advances from
    // there to 11.
    EXPECT_EQ(play(0), (std::vector<std::int32_t> { 2, 9, 11 }));
    phase = 5;
    EXPECT_FALSE(mRecorder.nextStep(phase, current, duration));
    EXPECT_EQ(current, 105) << "at the end the entry at the phase";
    EXPECT_TRUE(mTrace.takeAssertions().empty());
}

TEST_F(SingleStep, AtTheEndTheCurrentComesFromTheTableTheWalkEndedOn)
{
    mRecorder.setCurrentTable(table(8), 0, nullptr);
    mRecorder.setStepDivisor(1);
    mRecorder.addStep(100);
    // A holding table selected after the last step.
    std::vector<std::int32_t> holding(8, 7);
    // Entry 3 is where the one step ends: phase 1 plus 8 / 4 / 1 = 2.
    holding[3] = 42;
    mRecorder.setCurrentTable(holding, 1, nullptr);
    // Selecting slot 1 leaves the recorded step on its own table and changes only what is read
    // once the steps are used up.
    mRecorder.useCurrentTable(1);
    std::int32_t phase = 1;
    std::int32_t current = 0;
    std::uint16_t duration = 0;
    ASSERT_TRUE(mRecorder.nextStep(phase, current, duration));
    EXPECT_EQ(current, 103) << "the step on its own table";
    EXPECT_FALSE(mRecorder.nextStep(phase, current, duration));
    EXPECT_EQ(current, 42);
}

TEST_F(SingleStep, JumpsToTheDecelerationAtTheSpeedReached)
{
    mRecorder.setCurrentTable(table(8), 0, nullptr);
    mRecorder.setStepDivisor(1);
    for (std::uint16_t us : { 1000, 600, 400, 400, 400, 600, 1000 })
        mRecorder.addStep(us);
    std::int32_t phase = 0;
    std::int32_t current = 0;
    std::uint16_t duration = 0;
    mRecorder.nextStep(phase, current, duration);
    mRecorder.nextStep(phase, current, duration);
    EXPECT_EQ(duration, 600);
    mRecorder.jumpToDeceleration();
    // From the end, 1000 is slower than the 600 just played, and the 600 at index 5 is the first
    // match. It counts as played, so the next step is the final 1000.
    EXPECT_EQ(mRecorder.getPosition(), 5);
    ASSERT_TRUE(mRecorder.nextStep(phase, current, duration));
    EXPECT_EQ(duration, 1000);
    EXPECT_FALSE(mRecorder.nextStep(phase, current, duration));
}

TEST_F(SingleStep, MisuseIsReportedAndTheRecordGoesOn)
{
    mRecorder.addDelay(10);
    EXPECT_EQ(mTrace.takeAssertions().size(), 1u) << "a delay before the first step";
    // Slots run from 0 to 19. The table is refused and not stored, which leaves the step added
    // below without one.
    mRecorder.setCurrentTable(table(8), 20, nullptr);
    EXPECT_EQ(mTrace.takeAssertions().size(), 1u) << "slot above 19";

    mRecorder.addStep(100);
    std::int32_t phase = 0;
    std::int32_t current = 0;
    std::uint16_t duration = 0;
    EXPECT_TRUE(mRecorder.nextStep(phase, current, duration));
    EXPECT_EQ(mTrace.takeAssertions().size(), 1u) << "a step without a table";

    // Size 12 is not a known size, 8 / 4 = 2 is too small for divisor 4, and 3 is no known
    // divisor. In each case the advance is 0 and phase 2 stays.
    for (const auto& [size, divisor] : { std::pair<std::size_t, std::uint16_t> { 12, 1 }, { 8, 4 }, { 16, 3 } }) {
        mRecorder.prepare(simpleRamp({}), 0, 0);
        mRecorder.setCurrentTable(table(size), 0, nullptr);
        mRecorder.setStepDivisor(divisor);
        mRecorder.addStep(100);
        phase = 2;
        EXPECT_TRUE(mRecorder.nextStep(phase, current, duration));
        EXPECT_EQ(phase, 2);
        EXPECT_EQ(mTrace.takeAssertions().size(), 1u) << size << " / " << divisor;
    }

    mRecorder.prepare(simpleRamp({}), 0, 0);
    mRecorder.beginBlock(255);
    for (int i = 0; i < 70; ++i)
        mRecorder.addStep(100);
    mRecorder.endBlock();
    // 228 passes of 70 steps make 15960, and another would reach 16030. Only whole passes are
    // copied, and the loop ends at the first that does not fit, hence a single assertion.
    EXPECT_EQ(mRecorder.getSteps().size(), 15960u) << "the repeats that fit";
    EXPECT_EQ(mTrace.takeAssertions().size(), 1u);
    // Single steps may still fill the 40 places left, up to the limit itself.
    for (int i = 0; i < 40; ++i)
        mRecorder.addStep(100);
    EXPECT_TRUE(mTrace.takeAssertions().empty());
    mRecorder.addStep(100);
    EXPECT_EQ(mRecorder.getSteps().size(), 16000u);
    EXPECT_EQ(mTrace.takeAssertions().size(), 1u) << "more than 16000 steps";
}

} // namespace

/*
 * Walks ramp strategies with a logging callback and compares the recorded lines, the steps left
 * and the time left with worked-out values. Most walks start at a time of 0, so the time left is
 * minus the time taken. Misuse shows up as assertions, which the tests collect from mTrace and
 * count, and an empty collection marks the correct uses. Strategies made with new are handed to a
 * parent or a reference, which from then on holds them.
 */
#include "io/iopi/istepperrampstrategy.h"

#include "io/iopi/cstepperrampstrategycalculatedramp.h"
#include "io/iopi/cstepperrampstrategydelay.h"
#include "io/iopi/cstepperrampstrategyenablestallguard.h"
#include "io/iopi/cstepperrampstrategyproxy.h"
#include "io/iopi/cstepperrampstrategyrepeatableramp.h"
#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/iopi/cstepperrampstrategysetcalculatedcurrenttable.h"
#include "io/iopi/cstepperrampstrategysetcurrenttable.h"
#include "io/iopi/cstepperrampstrategysetcurrenttableom2.h"
#include "io/iopi/cstepperrampstrategysetpatterntablevyra.h"
#include "io/iopi/cstepperrampstrategysimplerampinverteddirection.h"
#include "io/iopi/cstepperrampstrategysteprange.h"
#include "io/iopi/cstepperrampstrategyusecurrenttable.h"
#include "io/iopi/cstepperrampstrategyusecurrenttableitemindex.h"
#include "io/iopi/cstepperrampstrategyusestepdivisor.h"
#include "io/testing/iopitestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace IOPI;
using namespace IOPI::test;
using TLog = std::vector<std::string>;

class RampStrategy : public testing::Test {
protected:
    struct CWalk {
        std::int32_t steps;
        std::int32_t timeUs;
        TLog log;
    };

    static CWalk walk(const IStepperRampStrategy& strategy, std::int32_t steps, std::int32_t timeUs)
    {
        // The two numbers are copies that apply lowers, so the result carries what is left of
        // them. A nesting other than 0 after the walk would mean a block was opened and not
        // closed.
        CRampLog log;
        strategy.apply(steps, timeUs, &log);
        EXPECT_EQ(log.getNesting(), 0);
        return { steps, timeUs, log.log };
    }

    COsServices mOs;
    TCSI::CTestTraceController mTrace;
};

TEST_F(RampStrategy, EachChildSeesWhatItsLaterSiblingsLeave)
{
    CStepperRampStrategyWithChildren composite;
    composite.addChild(simpleRamp({ 100, 200, 300 }));
    auto* delay = new CStepperRampStrategyDelay();
    delay->setDelayUs(25000);
    composite.addChild(delay);

    // The ramp uses all 3 steps and 600 µs, which leaves 29400. The delay needs no steps, so it
    // still runs and leaves 4400.
    CWalk w = walk(composite, 3, 30000);
    EXPECT_EQ(w.steps, 0);
    EXPECT_EQ(w.timeUs, 30000 - 25000 - 600);
    const TLog expected { "begin 1", "step 100", "step 200", "step 300", "end", "begin 1", "delay 10000", "delay 10000",
        "delay 5000", "end" };
    EXPECT_EQ(w.log, expected);

    // A calculated ramp first (1 step at least), four steps after it.
    CStepperRampStrategyWithChildren ramps;
    auto* calculated = new CStepperRampStrategyCalculatedRamp();
    calculated->setStepTimes(1000, 100);
    ramps.addChild(calculated);
    ramps.addChild(simpleRamp({ 7, 7, 7, 7 }));
    // 1 step for the calculated ramp and 4 for the plain one.
    EXPECT_EQ(ramps.getMinSteps(), 5);
    CRampLog log;
    // Of the 10 steps, 4 are held back for the later ramp, so the calculated one gets 6 and its
    // times mirror around the middle. The time budget of 0 does not cut the steps short.
    std::int32_t steps = 10;
    std::int32_t timeUs = 0;
    ramps.apply(steps, timeUs, &log);
    EXPECT_EQ(steps, 0);
    ASSERT_EQ(log.steps.size(), 10u);
    EXPECT_EQ(std::vector<std::uint16_t>(log.steps.begin(), log.steps.begin() + 6),
        (std::vector<std::uint16_t> { 1000, 600, 467, 467, 600, 1000 }));
}

TEST_F(RampStrategy, OnlyTheOutermostBlockReachesTheCallback)
{
    CStepperRampStrategyRepeatableRamp repeatable;
    repeatable.addChild(simpleRamp({ 50, 60 }));
    // Four steps over a child of two make 2 passes. The child's own block lies inside the repeat
    // block and is not logged.
    CWalk w = walk(repeatable, 4, 0);
    EXPECT_EQ(w.log, (TLog { "begin 2", "step 50", "step 60", "end" }));

    CRampLog log;
    log.beginNested(3);
    log.beginNested(1);
    log.endNested();
    log.endNested();
    EXPECT_EQ(log.log, (TLog { "begin 3", "end" }));
    EXPECT_TRUE(mTrace.takeAssertions().empty());
    // One end too many: it asserts once and the depth returns to 0 instead of staying at -1.
    log.endNested();
    EXPECT_EQ(mTrace.takeAssertions().size(), 1u);
    EXPECT_EQ(log.getNesting(), 0);
}

TEST_F(RampStrategy, PlainRulesReportAndCount)
{
    auto* inverted = new CStepperRampStrategySimpleRampInvertedDirection();
    inverted->setRamp({ 10, 20 });
    auto* table = new CStepperRampStrategySetCurrentTable();
    table->setTable(3, { 1, 2, 3 });
    auto* use = new CStepperRampStrategyUseCurrentTable();
    use->setTableIdx(1);
    auto* item = new CStepperRampStrategyUseCurrentTableItemIndex();
    item->setItemIdx(5);
    auto* divisor = new CStepperRampStrategyUseStepDivisor();
    divisor->setStepDivisor(4);
    const struct {
        CStepperRampStrategyRef strategy;
        TLog log;
        std::int32_t steps;
        std::int32_t timeUs;
        std::int32_t minSteps;
    } cases[] = {
        { inverted, { "invert", "begin 1", "step 10", "step 20", "end", "invert" }, 7, -30, -2 },
        { new CStepperRampStrategyEnableStallGuard(), { "stallguard" }, 5, 0, 0 },
        { table, { "table 3" }, 5, 0, 0 },
        { use, { "begin 1", "use 1", "end" }, 5, 0, 0 },
        { item, { "item 5" }, 5, 0, 0 },
        { divisor, { "divisor 4" }, 5, 0, 0 },
        { new CStepperRampStrategyDelay(), {}, 5, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy->getClassName());
        CWalk w = walk(*c.strategy, 5, 0);
        EXPECT_EQ(w.log, c.log);
        EXPECT_EQ(w.steps, c.steps);
        EXPECT_EQ(w.timeUs, c.timeUs);
        EXPECT_EQ(c.strategy->getMinSteps(), c.minSteps);
        // The dry walk has no callback but must count exactly as the logged one does.
        std::int32_t steps = 5;
        std::int32_t timeUs = 0;
        c.strategy->applyDry(steps, timeUs);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(timeUs, c.timeUs);
    }
    // The base callback does not walk inverted ramps.
    IStepperRampStrategy::IStepperRampCB plain;
    std::int32_t steps = 0;
    std::int32_t timeUs = 0;
    // The array still holds a reference to the inverted ramp, so the plain pointer is valid here.
    inverted->apply(steps, timeUs, &plain);
    // One assertion for the inversion before the ramp and one for the inversion after it; the
    // count still goes from 0 to 2.
    EXPECT_EQ(mTrace.takeAssertions().size(), 2u);
    EXPECT_EQ(steps, 2);
}

TEST_F(RampStrategy, FindsTheFirstMatchParentsFirst)
{
    CStepperRampStrategyRoot root;
    auto* inner = new CStepperRampStrategyWithChildren();
    inner->setStrategyName("A");
    inner->addChild(simpleRamp({ 1 }, "X"));
    inner->addChild(simpleRamp({ 2 }, "A"));
    root.addChild(inner);
    root.addChild(simpleRamp({ 3 }, "X"));
    auto* range = new CStepperRampStrategyStepRange();
    range->setLower(simpleRamp({ 4 }, "Lower"));
    range->setUpper(simpleRamp({ 5 }, "Upper"));
    root.addChild(range);

    // The inner composite and one of its children share this name, and the parent wins.
    EXPECT_EQ(root.findStrategy("A").get(), inner);
    // The match below the first child comes before the root's own later child of the same name, so
    // the search goes down before it goes sideways.
    EXPECT_EQ(root.findStrategy("X").get(), inner->getChildren()[0].get());
    // The two ramps of a step range are set through setLower and setUpper, not addChild, yet the
    // search must reach them.
    ASSERT_TRUE(root.findStrategy("Upper"));
    EXPECT_EQ(root.findStrategy("Upper")->getMinSteps(), 1);
    // Names must match exactly: a different case or a trailing blank finds nothing.
    EXPECT_FALSE(root.findStrategy("a"));
    EXPECT_FALSE(root.findStrategy("X "));
    EXPECT_FALSE(root.findStrategy("Missing"));
}

TEST_F(RampStrategy, DeletesItselfWithTheLastRelease)
{
    // Static because a local class cannot use an automatic variable of the function around it;
    // hence it is also set back to false below, before the object is made.
    static bool deleted;
    struct CCounted : CStepperRampStrategyDelay {
        ~CCounted() override { deleted = true; }
    };
    deleted = false;
    auto* strategy = new CCounted();
    EXPECT_EQ(strategy->getRefCount(), 0);
    {
        CStepperRampStrategyRef first(strategy);
        CStepperRampStrategyRef second = first;
        EXPECT_EQ(strategy->getRefCount(), 2);
        // Takes the count from 2 to 1, which must not delete; the end of the scope releases the
        // last one.
        second.reset();
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);

    // A root embedded by value outlives the references handed out.
    CStepperRampStrategyRoot root;
    root.setStrategyName("Root");
    root.findStrategy("Root").reset();
    // The remaining count belongs to no reference in sight: it keeps the reset above from deleting
    // an object that lives on the stack.
    EXPECT_EQ(root.getRefCount(), 1);
    EXPECT_TRUE(mTrace.takeAssertions().empty());
}

TEST_F(RampStrategy, ProxyAndStepRangeHandOnToTheirStrategies)
{
    CStepperRampStrategyRoot root;
    root.addChild(simpleRamp({ 9, 9 }, "Real"));
    auto* proxy = new CStepperRampStrategyProxy();
    proxy->setStrategyName("Stand-in");
    proxy->setRealStrategyName("Real");
    root.addChild(proxy);
    // Binds the proxy to the ramp named in it; after this its minimum and its walk are those of
    // that ramp, 2 steps and 9 + 9 µs.
    proxy->resolveReferences(root);
    EXPECT_EQ(proxy->getMinSteps(), 2);
    EXPECT_EQ(walk(*proxy, 2, 0).timeUs, -18);
    EXPECT_EQ(proxy->findStrategy("Stand-in").get(), proxy);
    EXPECT_EQ(proxy->findStrategy("Real").get(), root.getChildren()[0].get());

    CStepperRampStrategyStepRange range;
    range.setStepRange(2);
    range.setLower(simpleRamp({ 100, 100 }));
    range.setUpper(simpleRamp({ 10, 10, 10 }));
    EXPECT_EQ(range.getMinSteps(), 2);
    // Two steps lie within the range of 2 and take the lower ramp, 2 × 100 µs; three steps exceed
    // it and take the upper one, 3 × 10 µs.
    EXPECT_EQ(walk(range, 2, 0).timeUs, -200);
    EXPECT_EQ(walk(range, 3, 0).timeUs, -30);
    EXPECT_TRUE(mTrace.takeAssertions().empty());

    // Unbound or incomplete: an assertion each, and no move.
    CStepperRampStrategyProxy unbound;
    CStepperRampStrategyStepRange half;
    half.setLower(simpleRamp({ 1 }));
    EXPECT_EQ(unbound.getMinSteps(), 0);
    EXPECT_EQ(walk(unbound, 2, 0).steps, 2);
    EXPECT_EQ(walk(half, 2, 0).steps, 2);
    // One from asking the unbound proxy for its minimum, one from walking it, and one from walking
    // the range that has no upper ramp.
    EXPECT_EQ(mTrace.takeAssertions().size(), 3u);
}

TEST_F(RampStrategy, CoilCurrentTables)
{
    std::vector<std::int32_t> coilA(16, 0);
    std::vector<std::int32_t> coilB(16, 0);
    const std::int32_t levels[] = { -3, -2, -1, 0, 1, 2, 3 };
    const std::int32_t codes[] = { 8, 10, 11, 4, 3, 2, 0 };
    // Coil B runs through the levels backwards, so each level is paired with its opposite. Entries
    // 7 to 15 stay at level 0 on both coils.
    for (std::size_t i = 0; i < 7; ++i) {
        coilA[i] = levels[i];
        coilB[i] = levels[6 - i];
    }
    CStepperRampStrategySetCurrentTableOM2 om2;
    om2.setCoils(2, coilA, coilB);
    // Coil A's code goes into the upper four bits and coil B's into the lower: entry 0 is 8 * 16 +
    // 0 = 128, entry 15 is 68.
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(om2.getTable()[i], codes[i] * 16 + codes[6 - i]) << i;
    EXPECT_EQ(om2.getTable()[6], 8);
    EXPECT_EQ(om2.getTable()[15], 4 * 16 + 4);
    EXPECT_EQ(walk(om2, 1, 0).log, (TLog { "table 2" }));

    CStepperRampStrategySetCalculatedCurrentTable forward;
    EXPECT_EQ(static_cast<std::uint32_t>(forward.getTable()[0]), 0xFF000004u);
    // At 11.25° per entry, index 8 stands at 90°: the cosine magnitude in the top byte is 0 and
    // the sine magnitude in the next is 255.
    EXPECT_EQ(static_cast<std::uint32_t>(forward.getTable()[8]), 0x00FF0040u);
    // cos and sin both negative at index 20 (225°): magnitudes 180, both sign flags.
    EXPECT_EQ(static_cast<std::uint32_t>(forward.getTable()[20]), 0xB4B40088u);
    CStepperRampStrategySetCalculatedCurrentTable reverse;
    reverse.setCurrent(1, 1.0, true);
    EXPECT_EQ(reverse.getTable()[0], forward.getTable()[0]);
    // Reversing keeps entry 0 in place and runs the circle the other way, so entry 1 takes what
    // was entry 31.
    EXPECT_EQ(reverse.getTable()[1], forward.getTable()[31]);
    EXPECT_TRUE(reverse.isReverseOrder());
    CStepperRampStrategySetCalculatedCurrentTable half;
    half.setCurrent(0, 0.5, false);
    // Half of 255 is 127.5, which is cut to 127 (0x7F); the low byte does not change with the
    // factor.
    EXPECT_EQ(static_cast<std::uint32_t>(half.getTable()[0]), 0x7F000004u);
    EXPECT_EQ(half.getCurrentFactor(), 0.5);

    CStepperRampStrategySetPatternTableVyra vyra;
    vyra.setPattern(4, { 1, 2, 3, 4, 5, 6, 7, 8 });
    CRampLog log;
    std::int32_t steps = 0;
    std::int32_t timeUs = 0;
    vyra.apply(steps, timeUs, &log);
    ASSERT_EQ(log.tables.size(), 1u);
    EXPECT_EQ(log.tables[0], (std::vector<std::int32_t> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_TRUE(mTrace.takeAssertions().empty());

    // Sizes and ranges outside the tables' are misuse.
    om2.setCoils(0, std::vector<std::int32_t>(15, 0), coilB);
    om2.setCoils(0, coilA, std::vector<std::int32_t>(16, 4));
    half.setCurrent(0, 1.5, false);
    half.setCurrent(0, -0.1, false);
    vyra.setPattern(0, { 1, 2, 3 });
    // One for each call: a coil list of 15 entries, a level of 4, factors above 1 and below 0, and
    // a pattern of three words.
    EXPECT_EQ(mTrace.takeAssertions().size(), 5u);
}

} // namespace

/*
 * Checks the combination starter against a fake processor whose control-link values live in a map
 * keyed by parameter and pattern, with -1 for the combination itself. Start positions are read
 * from the starter, and the restarts from the "rewind" calls the fake records. Since restarts by
 * kind are queued to the chart, the starter has to be running before a test can see them.
 */
#include "swc/swc/cswccombinationstarter.h"

#include "parameters/pari/paramids.h"
#include "swc/swc/cswccombinationstarterevents.h"
#include "swc/swc/cswchelper.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

namespace {

using SWC::test::CSwcModeChangerTest;

class SwcCombinationStarter : public CSwcModeChangerTest {
protected:
    void SetUp() override
    {
        CSwcModeChangerTest::SetUp();
        // The starter finds its processor through this global helper, so the fake must be in place
        // before any test body calls the starter.
        SWC::CSWCHelper::setProcessor(&processor);
        onSwc([this] {
            starter = std::make_unique<SWC::CSwcCombinationStarter>(controller, mgr->getThread());
            EXPECT_TRUE(starter->startBehavior());
        });
    }
    void TearDown() override
    {
        // The starter is destroyed on the SWC thread before the helper lets go of the processor.
        onSwc([this] { starter.reset(); });
        SWC::CSWCHelper::setProcessor(nullptr);
        CSwcModeChangerTest::TearDown();
    }
    // Two patterns carry the LMS flag, one the manual flag.
    void flagPatterns()
    {
        processor.patternCount = 3;
        processor.links[{ PARI::SEW_LENGTH_CONTROL_MODE, -1 }] = 1;
        processor.links[{ PARI::SEW_LMS_IS_ACTIVE, 0 }] = 1;
        processor.links[{ PARI::SEW_LMS_IS_ACTIVE, 2 }] = 1;
        processor.links[{ PARI::SEW_MANUAL_IS_ACTIVE, 1 }] = 1;
    }
    std::vector<std::string> rewinds()
    {
        std::vector<std::string> out;
        // Taking empties the record, so the processor's other calls are gone after this.
        for (const std::string& call : processor.take())
            if (call.rfind("rewind ", 0) == 0)
                out.push_back(call);
        return out;
    }

    std::unique_ptr<SWC::CSwcCombinationStarter> starter;
};

TEST_F(SwcCombinationStarter, TheLaterFlaggedPatternStartsItsKindAndTheFlagsAreCleared)
{
    flagPatterns();
    onSwc([this] { starter->resetCombinationStarter(); });
    EXPECT_EQ(starter->getLmsStartPattern(), 2);
    EXPECT_EQ(starter->getManualStartPattern(), 1);
    EXPECT_EQ(starter->getStitchCounterStartPattern(), -1);
    EXPECT_EQ((processor.links[{ PARI::SEW_LMS_IS_ACTIVE, 0 }]), 0);
    EXPECT_EQ((processor.links[{ PARI::SEW_LMS_IS_ACTIVE, 2 }]), 0);
    EXPECT_EQ((processor.links[{ PARI::SEW_MANUAL_IS_ACTIVE, 1 }]), 0);

    // Without a length-control mode on the combination nothing is recorded.
    processor.links.erase({ PARI::SEW_LENGTH_CONTROL_MODE, -1 });
    // The first reset cleared this flag. Setting it again shows that the missing mode, not a
    // missing flag, keeps the pattern at -1.
    processor.links[{ PARI::SEW_LMS_IS_ACTIVE, 2 }] = 1;
    onSwc([this] { starter->resetCombinationStarter(); });
    EXPECT_EQ(starter->getLmsStartPattern(), -1);
    EXPECT_EQ(starter->getCurrentStartPattern(), -1);
}

TEST_F(SwcCombinationStarter, AKindWithoutStartPatternRestartsAtTheFirstAndKeepsTheCurrentOne)
{
    flagPatterns();
    onSwc([this] {
        starter->resetCombinationStarter();
        starter->restartLms();
    });
    EXPECT_EQ(starter->getCurrentStartPattern(), 2);
    EXPECT_EQ(rewinds(), (std::vector<std::string> { "rewind 2 -1 -1 0" }));
    onSwc([this] { starter->restartStitchCounter(); });
    // No pattern carries the stitch-counter flag: the rewind goes to 0, while the current start
    // pattern stays at the 2 from the LMS restart.
    EXPECT_EQ(starter->getCurrentStartPattern(), 2);
    EXPECT_EQ(rewinds(), (std::vector<std::string> { "rewind 0 -1 -1 0" }));
    // A restart without an action initialises the combination at the pattern.
    EXPECT_TRUE(has(controller->take(), "initCombination 0"));
}

TEST_F(SwcCombinationStarter, ApplyingTheLengthControlModeWritesItAndRestartsByKind)
{
    flagPatterns();
    onSwc([this] { starter->resetCombinationStarter(); });
    struct {
        std::int32_t kind;
        std::vector<std::string> rewound;
    } const cases[] = { { 4, {} }, { 0, {} }, { 5, { "rewind 2 -1 -1 0" } }, { 7, { "rewind 0 -1 -1 0" } } };
    for (const auto& c : cases) {
        processor.links[{ PARI::SEW_LENGTH_CONTROL_MODE, -1 }] = c.kind;
        processor.take();
        onSwc([this] {
            starter->readLengthControlMode();
            starter->applyLengthControlMode();
        });
        EXPECT_EQ(starter->getLengthControlKind(), c.kind);
        const auto calls = processor.take();
        EXPECT_TRUE(has(calls, "setControlLinkValue 82 -1 " + std::to_string(c.kind) + " 2")) << c.kind;
        // Puts the taken calls back, because rewinds() takes the record itself.
        processor.calls = calls;
        EXPECT_EQ(rewinds(), c.rewound) << c.kind;
    }
}

TEST_F(SwcCombinationStarter, ARewindGoesBackToRegularSewing)
{
    // Pins the event ids at compile time, so renumbering them breaks the build here.
    static_assert(SWC::evSwcReleaseRewind::kId == 3231);
    static_assert(SWC::evSwcCsToLengthControlMode::kId == 3211 && SWC::evSwcCsToStitchCount::kId == 3215);
    onSwc([this] { SWC::postEvent<SWC::evSwcCsToLengthControlMode>(*starter); });
    EXPECT_TRUE(starter->isInLengthControlModeSewing());
    processor.segment = 4;
    processor.action = 1;
    onSwc([this] {
        starter->releaseRewind(3, 4, 1);
        starter->startAtLevel(2);
    });
    EXPECT_FALSE(starter->isInLengthControlModeSewing());
    // The direct start comes first although it was called second, because releaseRewind only
    // queues. Level 2 keeps segment 4 and turns action 1 into -1.
    EXPECT_EQ(rewinds(), (std::vector<std::string> { "rewind -1 4 -1 0", "rewind 3 4 1 0" }));
}

} // namespace

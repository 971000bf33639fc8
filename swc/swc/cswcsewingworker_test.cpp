/*
 * Tests the sewing worker base and its dual-layer implementation. The fixture builds the real
 * worker, with its own clock generator, around a recording distributor, so that a test can compare
 * the calls that arrive there and their order. A bare worker with nothing but the abstract
 * operations filled in shows how the base answers, and the extents are tested without the fixture,
 * as their method is static.
 */
#include "swc/swc/cswcsewingworkerduallayercoords.h"

#include "messaging/msgi/imsgchannel.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcclockgenerator.h"
#include "swc/testing/crecordingcoorddistributor.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using SWC::CSwcSewingWorker;
using SWC::CSwcSewingWorkerDualLayerCoords;
using Strings = std::vector<std::string>;

// Only what no worker may lack.
class CBareWorker : public CSwcSewingWorker {
public:
    bool doFinishTieUp() override { return false; }
    void updateClutchInvolvement() override {}
    void requestLMSReset() override {}
    void refreshClutchInvolvement() override {}
    void setBaseAxisFlag(bool) override {}
    void setCombinationMode(bool) override {}
};

class SwcSewingWorker : public SWC::test::CSwcModeChangerTest {
protected:
    void SetUp() override
    {
        CSwcModeChangerTest::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
    }
    void TearDown() override
    {
        // The worker goes before messaging is reset, and inside onSwc() like its construction.
        onSwc([this] { worker.reset(); });
        MSGI::IMsgChannel::resetMessaging();
        CSwcModeChangerTest::TearDown();
    }
    // Builds the worker inside onSwc() because its constructor takes OMThread::current() and hands
    // that thread to the distributor factory and the clock generator. Without axes the worker gets
    // a null axis server.
    void make(bool withAxes = true)
    {
        onSwc([this, withAxes] {
            worker = std::make_unique<CSwcSewingWorkerDualLayerCoords>(
                configuration, *controller,
                [this](SWC::ISewingController&, OMThread*, SWC::CSwcAxisServer*) {
                    auto made = std::make_unique<SWC::test::CRecordingCoordDistributor>();
                    // The worker owns the distributor; this pointer just observes it and dangles
                    // once the worker is reset.
                    distributor = made.get();
                    return made;
                },
                withAxes ? std::make_unique<SWC::CSwcAxisServer>() : nullptr);
        });
    }

    SWC::test::CRecordingCoordDistributor* distributor = nullptr;
    std::unique_ptr<CSwcSewingWorkerDualLayerCoords> worker;
};

TEST_F(SwcSewingWorker, StartingTriesTheClockGeneratorEvenWhenTheDistributorRefuses)
{
    make();
    distributor->answers["startBehavior"] = false;
    onSwc([this] { EXPECT_FALSE(worker->doStartBehavior()); });
    // The worker makes only the first of these calls itself. A refusal must not keep the clock
    // generator from starting, which its active absolute coordinates confirm.
    EXPECT_EQ(distributor->take(), (Strings { "startBehavior", "resumeTieUpStitches" }));
    EXPECT_TRUE(worker->getClockGenerator()->isAbsoluteCoordsActive());
}

TEST_F(SwcSewingWorker, RequestsReachTheDistributorOrTheClockGeneratorInTheirOrder)
{
    make();
    onSwc([this] {
        worker->doStartBehavior();
        // Discards the calls recorded during the start, so that the list below begins with the
        // requests.
        distributor->take();
        worker->doUpdateCurrentStitch(PARI::SEW_BACK_STEPPING, true);
        worker->doUpdateCurrentStitch(-1, false);
        worker->doEnterSilentMode();
        worker->doExitSilentMode();
        worker->setMyWaitForLMS(true);
    });
    // The worker itself makes the first four calls. The last two arrive after toExitSilentMode,
    // when it talks to the clock generator alone.
    EXPECT_EQ(distributor->take(),
        (Strings { "updateCurrentStitchImmediately 319", "updateCurrentStitch -1", "toEnterSilentMode",
            "toExitSilentMode", "updateCurrentStitch -1", "resumeTieUpStitches" }));
    EXPECT_TRUE(worker->getClockGenerator()->getMyWaitForLMS());
    // The clock generator fell silent before the distributor was told.
    EXPECT_TRUE(has(controller->take(), "observeTieUpStitches 0"));
    // Without a needle-bar clutch device the state goes nowhere.
    onSwc([this] { worker->setNeedleBarClutchState(true); });
    EXPECT_FALSE(worker->hasNeedleBarClutch());
    // hasNeedleBarClutch() is false here, so the setter above returned before it reached the
    // distributor.
    EXPECT_TRUE(distributor->take().empty());
}

TEST_F(SwcSewingWorker, AnAxisRangeWithoutItsAxisLeavesTheValuesAsTheCallerSetThem)
{
    using Range = bool (CSwcSewingWorker::*)(SWC::CSwcAxisRange&);
    // Pointers to the base methods still dispatch virtually, so the loop runs the overrides of the
    // dual-layer worker.
    const Range ranges[] = { &CSwcSewingWorker::getRangeOfFabricFeedX, &CSwcSewingWorker::getRangeOfFabricFeedY,
        &CSwcSewingWorker::getRangeOfNeedlePositionX };
    make(false);
    for (const Range range : ranges) {
        // Eight different values, so that a field overwritten by a default or by its neighbour
        // would show.
        SWC::CSwcAxisRange values { 1.0F, 2.0F, 3.0F, 4.0F, 5, 6, 7, 8 };
        onSwc([&] { EXPECT_FALSE((worker.get()->*range)(values)); });
        EXPECT_EQ(values.mMaxMm, 4.0F);
        EXPECT_EQ(values.mMinSteps, 5);
        EXPECT_EQ(values.mMaxSteps, 8);
    }
    // With its axis: minimum before maximum, in mm and in steps.
    onSwc([this] { worker.reset(); });
    // The earlier worker had no axis server for its whole life, so a new one is needed for the
    // opposite case.
    make();
    SWC::CSwcAxisRange values;
    onSwc([&] { EXPECT_TRUE(worker->getRangeOfNeedlePositionX(values)); });
    EXPECT_LT(values.mMinMm, values.mMaxMm);
    EXPECT_LT(values.mMinSteps, values.mMaxSteps);
}

// Each row pairs a call with its exact trace text. Together they cover no argument, a parameter
// name, the -1 that reads UNDEF, a bool written as 1, and an operation whose arguments are left
// out of the text.
TEST_F(SwcSewingWorker, AnOperationTheWorkerLacksTracesTheBaseTextAndReportsTheFault)
{
    CBareWorker bare;
    const struct {
        void (*call)(CSwcSewingWorker&);
        const char* text;
    } table[] = {
        { [](CSwcSewingWorker& w) { w.doEnterSilentMode(); },
            "CSwcSewingWorker::doEnterSilentMode()  base class does nothing" },
        { [](CSwcSewingWorker& w) { w.doUpdateCurrentStitch(PARI::SEW_BACK_STEPPING, false); },
            "CSwcSewingWorker::doUpdateCurrentStitch( SEW_BACK_STEPPING )  base class does nothing" },
        { [](CSwcSewingWorker& w) { w.doUpdateCurrentStitch(-1, true); },
            "CSwcSewingWorker::doUpdateCurrentStitch( UNDEF )  base class does nothing" },
        { [](CSwcSewingWorker& w) { w.setMyWaitForLMS(true); },
            "CSwcSewingWorker::setMyWaitForLMS( 1 )  base class does nothing" },
        { [](CSwcSewingWorker& w) { w.handleFadeAndBreak(0, 0); },
            "CSwcSewingWorker::handleFadeAndBreak()  base class does nothing" },
    };
    for (const auto& row : table) {
        // Counted anew for each row, so that every call must add exactly one report.
        const std::size_t before = assertionCount();
        row.call(bare);
        const Strings all = texts("SWC");
        // Searches all lines of the area, because the texts of earlier rows may be among them.
        EXPECT_NE(std::find(all.begin(), all.end(), row.text), all.end()) << row.text;
        EXPECT_EQ(assertionCount(), before + 1) << row.text;
    }
    // What the base leaves alone answers false without a report.
    const std::size_t before = assertionCount();
    EXPECT_FALSE(bare.doStartBehavior());
    EXPECT_FALSE(bare.isInTriggerWindow());
    EXPECT_EQ(assertionCount(), before);
}

// Each type has one pair that needs a swap and one that does not. The floats 2, -5 become -2, -5
// and are swapped, while -1, -3 become 1, 3 in order. The integers 7, -2 become -7, -2 in order,
// while 9, -4 become 9, 4 and are swapped.
TEST(SwcSewingWorkerExtents, AreMadeNonPositiveAndNonNegativeAndEachPairAscending)
{
    float a = 2.0F, b = -5.0F, c = -1.0F, d = -3.0F;
    std::int32_t e = 7, f = -2, g = 9, h = -4;
    CSwcSewingWorker::normalizeExtents(a, b, c, d, e, f, g, h);
    EXPECT_EQ((std::vector<float> { a, b, c, d }), (std::vector<float> { -5.0F, -2.0F, 1.0F, 3.0F }));
    EXPECT_EQ((std::vector<std::int32_t> { e, f, g, h }), (std::vector<std::int32_t> { -7, -2, 4, 9 }));
}

} // namespace

/*
 * Drives the client against a recording controller and processor and compares the calls they
 * noted. Work on the client runs on the SWC thread through onSwc(), and time moves by
 * oxf::test::advance(), so periods are exact. Taking a record also empties it, which is why a test
 * reads one after each step and sees just the calls since the last reading.
 */
#include "swc/swc/cswcmsgbusclient.h"

#include "persistence/sddi/cdevicecatalogreader.h"
#include "swc/swc/cswcneedlepositionxobserver.h"

#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using SWC::test::CSwcModeChangerTest;

class SwcMsgBusClient : public CSwcModeChangerTest {
protected:
    // Each test starts with a running, subscribed client: 333 ms between snapshots while enabled,
    // 100 ms while disabled, hot snapshots off.
    void SetUp() override
    {
        CSwcModeChangerTest::SetUp();
        // Comes before the client is made, which needs the thread, stitch manager and controller
        // of the booted fixture.
        boot();
        onSwc([this] {
            client = std::make_unique<SWC::CSwcMsgBusClient>(mgr->getThread());
            // Without an operation table, subscribe() skips the parameter reception and a settings
            // reset hands no length-control mode back.
            client->setParts(nullptr, stitch, controller);
            client->subscribe(333, 100, false);
            EXPECT_TRUE(client->startBehavior());
        });
        // Drops what the start-up recorded, so that a test does not count it.
        controller->take();
        processor.take();
    }
    void TearDown() override
    {
        onSwc([this] {
            // A test may have destroyed the client already. One that is left must be unsubscribed
            // first, or its destructor asserts.
            if (client != nullptr)
                client->unsubscribe();
            client.reset();
        });
        CSwcModeChangerTest::TearDown();
    }
    template <class M> void deliver(const M& message)
    {
        // Calls the overload for M directly, without a message bus. The message is captured by
        // reference, so it has to live until onSwc() returns.
        onSwc([&] { client->onMessage(message); });
    }
    bool traced(const std::string& text)
    {
        const auto all = texts("SWC");
        // The whole text has to match, not a part of it.
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    std::size_t snapshots()
    {
        // Empties the controller's record, other calls included, so two counts in a row do not
        // overlap.
        const auto calls = controller->take();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), "sendStitchSnapShotData -1 1"));
    }

    std::unique_ptr<SWC::CSwcMsgBusClient> client;
};

TEST_F(SwcMsgBusClient, CombinationRequestsAreRefusedWhileTheMachineRunsButASaveIsDone)
{
    drive.running = true;
    deliver(SWCI::CMsgSWCLoadNewCombination());
    deliver(SWCI::CMsgSWCLoadAndInsertCombination());
    deliver(SWCI::CMsgSWCLoadCombinationAndReplacePattern());
    deliver(SWCI::CMsgSWCRemovePatternFromCombination());
    // This refusal leaves no trace, so it is missing from the texts below; the empty processor
    // record covers it.
    deliver(SWCI::CMsgSWCResetStitchSettings(1, 0));
    for (const char* refusal : { " << LoadNewCombination >>  NOT allowed in running mode --> ignored!!!",
             " << LoadAndInsertCombination >>  NOT allowed in running mode --> ignored!!!",
             " << LoadAndReplacePattern >>  NOT allowed in running mode --> ignored!!!",
             " << RemovePatternFromCombination >>  NOT allowed in running mode --> ignored!!!" })
        EXPECT_TRUE(traced(refusal)) << refusal;
    EXPECT_TRUE(processor.take().empty());
    EXPECT_FALSE(stitch->isEditing());
    // A refusal comes before publishing is switched off, so it must still be on.
    EXPECT_TRUE(client->isParameterQueueEnabled());

    // Still with the drive running. A message without a destination is recorded as 0, one with an
    // entry as 1.
    deliver(SWCI::CMsgSWCSaveCombination());
    // The destination reaches the processor.
    MMU::CRcPtr<SDDI::CDeviceCatalogWriter> entry(new SDDI::CDeviceCatalogWriter);
    deliver(SWCI::CMsgSWCSaveCombination(entry.get()));
    EXPECT_EQ(processor.take(), (std::vector<std::string> { "saveCombination 0", "saveCombination 1" }));
}

TEST_F(SwcMsgBusClient, AResetOfLayerOneResetsUserThenTemporary)
{
    // The 5 is the message's argument and must arrive unchanged in each clear. Layer 3 falls into
    // the default branch: nothing is cleared, yet the stitch update and snapshot reset are
    // expected.
    struct {
        std::int32_t layer;
        std::vector<std::string> cleared;
    } const cases[] = {
        { 1, { "clearParameterLayer 1 5", "clearParameterLayer 2 5" } },
        { 2, { "clearParameterLayer 2 5" } },
        { 3, {} },
    };
    for (const auto& c : cases) {
        deliver(SWCI::CMsgSWCResetStitchSettings(c.layer, 5));
        std::vector<std::string> cleared;
        for (const std::string& call : processor.take())
            if (call.rfind("clearParameterLayer", 0) == 0)
                cleared.push_back(call);
        EXPECT_EQ(cleared, c.cleared) << c.layer;
        const auto calls = controller->take();
        EXPECT_TRUE(has(calls, "doUpdateCurrentStitch -1 0")) << c.layer;
        EXPECT_TRUE(has(calls, "resetStitchSnapShot")) << c.layer;
    }
}

TEST_F(SwcMsgBusClient, RecalculationsBeforeTheirDispatchAreReportedOnce)
{
    // Both calls share one onSwc(), so the first event is still waiting when the second call
    // comes: 1 and 2 merge to 3, and one notification goes out.
    onSwc([this] {
        client->reCalculateMaxDifferenceCoords(1);
        client->reCalculateMaxDifferenceCoords(2);
    });
    EXPECT_EQ(client->getLastReportedFlags(), 3);
    const auto calls = controller->take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "notifyMaxDifferenceCoords 1"), 1);
    // Back in the sub-state it left, with its period restarted.
    EXPECT_TRUE(client->isSnapshotEnabled());
}

TEST_F(SwcMsgBusClient, ALoadRunsItsStepsAndAFailedOneKeepsPublishing)
{
    deliver(SWCI::CMsgSWCLoadNewCombination());
    // Publishing comes back once, after the snapshot reset.
    const std::vector<std::string> steps { "flushParameterQueue", "resetStitchSnapShot",
        "setMyRestartAtCurrentPosition 1", "restartParameterQueueTimer", "doEnableStart" };
    // Keeps the order and repeats of the listed steps and leaves other calls out; a second restart
    // of the queue timer would make the comparison fail.
    std::vector<std::string> taken;
    for (const std::string& call : controller->take())
        if (std::find(steps.begin(), steps.end(), call) != steps.end())
            taken.push_back(call);
    EXPECT_EQ(taken, steps);
    EXPECT_TRUE(has(processor.take(), "loadNewCombination"));

    // From here the processor answers the load with false. The guard restores publishing, and the
    // handler returns before the snapshot reset and endChange().
    processor.answers["loadNewCombination"] = false;
    deliver(SWCI::CMsgSWCLoadNewCombination());
    const auto calls = controller->take();
    EXPECT_TRUE(has(calls, "restartParameterQueueTimer"));
    EXPECT_FALSE(has(calls, "doEnableStart"));
    EXPECT_FALSE(has(calls, "resetStitchSnapShot"));
    EXPECT_TRUE(client->isParameterQueueEnabled());
    bool errorTraced = false;
    for (const auto& line : lines("SWC"))
        errorTraced |= line.type == TCSI::eTraceError
            && line.text == "onMsgSWCLoadNewCombination()  the combination could not be loaded";
    EXPECT_TRUE(errorTraced);
    // The period goes on publishing and the next request is served.
    oxf::test::advance(350ms);
    // 350 ms holds one period of 333 ms; the second would end at 666 ms.
    EXPECT_EQ(snapshots(), 1U);
    processor.take();
    deliver(SWCI::CMsgSWCRewindToStart());
    EXPECT_TRUE(has(processor.take(), "rewind 0 -1 -1 0"));
}

TEST_F(SwcMsgBusClient, SnapshotsArePacedByTheMachineState)
{
    // At 300 ms the 333 ms period is still open; the next 50 ms take it past its end.
    oxf::test::advance(300ms);
    EXPECT_EQ(snapshots(), 0U);
    oxf::test::advance(50ms);
    EXPECT_EQ(snapshots(), 1U);

    // Running: no periodic snapshot, and no hot one while it is off.
    onSwc([this] { client->disableSnapshot(); });
    // Ten disabled periods of 100 ms go by without a snapshot.
    oxf::test::advance(1000ms);
    onSwc([this] { client->enterAbsoluteCoordsActive(); });
    EXPECT_EQ(snapshots(), 0U);
    // Subscribing again turns the hot snapshot on while the chart stays in SnapshotDisabled.
    onSwc([this] { client->subscribe(333, 100, true); });
    onSwc([this] { client->enterAbsoluteCoordsActive(); });
    EXPECT_EQ(snapshots(), 1U);

    // Stopped, with publishing off: the period stops and a forced one is not sent.
    onSwc([this] {
        client->enableSnapshot();
        client->setParameterQueueEnabled(false);
    });
    // The period runs out once, is not taken and does not start again.
    oxf::test::advance(1000ms);
    onSwc([this] { client->forceNotification(); });
    EXPECT_EQ(snapshots(), 0U);
    // The forced snapshot also re-enters the leaf, so the period runs again and the last 350 ms
    // bring one more.
    onSwc([this] {
        client->setParameterQueueEnabled(true);
        client->forceNotification();
    });
    EXPECT_EQ(snapshots(), 1U);
    oxf::test::advance(350ms);
    EXPECT_EQ(snapshots(), 1U);
}

TEST_F(SwcMsgBusClient, DestroyingAClientThatIsStillSubscribedIsAnAssertion)
{
    onSwc([this] {
        client->unsubscribe();
        client.reset();
    });
    EXPECT_EQ(assertionCount(), 0U);
    onSwc([this] {
        // No parts are set: subscribe() marks the client subscribed even without an operation
        // table, and that mark is what the destructor checks.
        client = std::make_unique<SWC::CSwcMsgBusClient>(mgr->getThread());
        client->subscribe(333, 100, false);
        client.reset();
    });
    EXPECT_EQ(assertionCount(), 1U);
}

TEST_F(SwcMsgBusClient, ARefusedPostIsReportedAtTheClient)
{
    onSwc([this] {
        // After this a post is refused. The recalculation reaches its post as well, since no event
        // of its kind is waiting.
        client->markTerminated();
        EXPECT_FALSE(client->enableSnapshot());
        EXPECT_FALSE(client->reCalculateMaxDifferenceCoords(1));
    });
    const auto reported = mTrace->takeAssertions();
    ASSERT_EQ(reported.size(), 2U);
    for (const auto& [file, line] : reported) {
        EXPECT_EQ(file, "cswcmsgbusclient");
        EXPECT_GT(line, 0);
    }
    EXPECT_NE(reported[0].second, reported[1].second) << "each post its own line";
}

TEST_F(SwcMsgBusClient, TheNeedlePositionStateIsReadOnlyWhileTheMachineStands)
{
    onSwc([this] {
        // The same message is given twice and only the drive state differs: while running it is
        // dropped, at a standstill its first value, 5, becomes the last position.
        SWC::CSwcNeedlePositionXObserver observer(controller);
        drive.running = true;
        observer.onMessage(NPXI::CMsgNPXStateChanged(5, 0, 10, 0.0F, 1.0F, 0, 0.0F));
        EXPECT_FALSE(observer.getLastPositionSteps().has_value());
        drive.running = false;
        observer.onMessage(NPXI::CMsgNPXStateChanged(5, 0, 10, 0.0F, 1.0F, 0, 0.0F));
        EXPECT_EQ(observer.getLastPositionSteps(), 5);
    });
}

} // namespace

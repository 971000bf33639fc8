/*
 * Drives the clock generator on the SWC thread with published window messages, direct operation
 * calls and a test clock, then compares what reaches a recording distributor and the controller.
 * The window() helper sends a message and beats() drains the recorder, so each check sees only the
 * calls made since the previous drain. Direction 1 stands for forwards and -1 for backwards. The
 * tests share the fixture's running chart, whose window receiver is already registered when a test
 * body starts.
 */
#include "swc/swc/cswcclockgenerator.h"

#include "messaging/msgi/imsgchannel.h"
#include "oxf/OXFTest.h"
#include "swc/testing/crecordingcoorddistributor.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using SWC::CSwcClockGenerator;
using Strings = std::vector<std::string>;

class SwcClockGenerator : public SWC::test::CSwcModeChangerTest {
protected:
    void SetUp() override
    {
        // Messaging is restarted before the clock generator exists, because
        // registerWindowReceiver() needs the running channel. The clock is built on the SWC
        // thread, the thread its receiver has to belong to.
        CSwcModeChangerTest::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        onSwc([this] {
            clock = std::make_unique<CSwcClockGenerator>(controller, &distributor, mgr->getThread());
            EXPECT_TRUE(clock->startBehavior());
            clock->registerWindowReceiver();
        });
        // Drops the calls that starting the chart caused, so that a test's first check begins with
        // empty recorders.
        forget();
    }
    void TearDown() override
    {
        // The clock goes first and on its own thread, while the messaging and the base fixture it
        // depends on are still up.
        onSwc([this] { clock.reset(); });
        MSGI::IMsgChannel::resetMessaging();
        CSwcModeChangerTest::TearDown();
    }
    void forget()
    {
        distributor.take();
        controller->take();
    }
    // The default name is the window the fixture's configuration names; another name gives a
    // message the clock generator must not see.
    void window(bool in, std::int32_t direction, const std::string& name = "NPX_Enable")
    {
        onSwc([&] {
            UMSI::CMsgUMSPositionWindowReached::Sender sender;
            sender.sendMessage(UMSI::CMsgUMSPositionWindowReached::create(true, name, in, direction, 5000));
        });
    }
    // The beats (and in-window reports) the distributor got.
    Strings beats()
    {
        Strings out;
        // Taking empties the recorder, so calls without one of the two prefixes are lost to later
        // checks as well.
        for (const std::string& call : distributor.take())
            if (call.rfind("toNotify", 0) == 0 || call.rfind("setInTriggerWindow", 0) == 0)
                out.push_back(call);
        return out;
    }

    // Declared before the clock, which holds its address, so that it is also destroyed after it.
    SWC::test::CRecordingCoordDistributor distributor;
    std::unique_ptr<CSwcClockGenerator> clock;
};

TEST_F(SwcClockGenerator, AForwardEntryGivesOneRelativeBeatAndTheExitOneAbsoluteBeat)
{
    window(true, 1);
    window(true, 1);
    // The repeated message reports the flag again but gives no second beat: two messages, three
    // calls.
    EXPECT_EQ(
        beats(), (Strings { "setInTriggerWindow 1", "toNotifyEnterRelativeCoordsWindow", "setInTriggerWindow 1" }));
    window(false, 1);
    window(false, 1);
    EXPECT_EQ(
        beats(), (Strings { "setInTriggerWindow 0", "toNotifyEnterAbsoluteCoordsWindow", "setInTriggerWindow 0" }));
    EXPECT_TRUE(has(controller->take(), "notifyEnterAbsoluteCoords"));
    // Backwards only the in-window flag follows.
    window(true, -1);
    EXPECT_EQ(beats(), (Strings { "setInTriggerWindow 1" }));
    EXPECT_TRUE(clock->isInWindow());
    EXPECT_TRUE(clock->isAbsoluteCoordsActive());
}

TEST_F(SwcClockGenerator, OtherDirectionsOnlyMoveTheInWindowFlag)
{
    window(true, 1, "USC_NeedleStopTop");
    EXPECT_TRUE(beats().empty());
    // The standing shaft's report when the window is registered.
    window(true, 0);
    EXPECT_EQ(beats(), (Strings { "setInTriggerWindow 1" }));
    EXPECT_TRUE(clock->isInWindow());
    // Direction 2 is neither forwards nor backwards; the flag follows, but no absolute beat is
    // given.
    window(false, 2);
    EXPECT_EQ(beats(), (Strings { "setInTriggerWindow 0" }));
    EXPECT_FALSE(clock->isInWindow());
    EXPECT_TRUE(clock->isAbsoluteCoordsActive());
    // The other window's message does not reach it at all; nothing is warned of.
    for (const CLine& line : lines("SWC"))
        EXPECT_NE(line.type, TCSI::eTraceWarning) << line.text;
}

TEST_F(SwcClockGenerator, AWindowMessageStillQueuedAtUnregisteringIsTaken)
{
    // Sending and unregistering share one task on the receiver's own thread, so the message cannot
    // be delivered between the two calls.
    onSwc([this] {
        UMSI::CMsgUMSPositionWindowReached::Sender sender;
        sender.sendMessage(UMSI::CMsgUMSPositionWindowReached::create(true, "NPX_Enable", true, 1, 5000));
        clock->unregisterWindowReceiver();
    });
    // An empty task queues up behind the message; once it has run, the message has been taken.
    onSwc([] {});
    EXPECT_EQ(beats(), (Strings { "setInTriggerWindow 1", "toNotifyEnterRelativeCoordsWindow" }));
    for (const CLine& line : lines("SWC"))
        EXPECT_NE(line.type, TCSI::eTraceWarning) << line.text;
}

TEST_F(SwcClockGenerator, WithoutAConfigurationNoWindowIsRegisteredAndNoBeatArrives)
{
    onSwc([this] {
        // SetUp has already registered the window, so that registration must go while the
        // configuration still names it. Registering again then finds no configuration.
        clock->unregisterWindowReceiver();
        controller->configuration = nullptr;
        clock->registerWindowReceiver();
    });
    window(true, 1);
    EXPECT_TRUE(beats().empty());
}

TEST_F(SwcClockGenerator, TheRelativeBeatWaitsForTheLengthMeasurementAtMost30Ms)
{
    const std::string failed
        = "Waiting for LMS-Value failed --> CSwcClockGenerator  State: EnterRelativeCoordsWindowAndWaitingForLmsValue";
    onSwc([this] { clock->setMyWaitForLMS(true); });
    // A value before the window lets the entry pass at once.
    onSwc([this] { clock->toValueFromLMSReceived(); });
    EXPECT_TRUE(clock->isLmsValueReceivedAndWaiting());
    window(true, 1);
    EXPECT_EQ(beats(), (Strings { "setInTriggerWindow 1", "toNotifyEnterRelativeCoordsWindow" }));
    window(false, 1);
    // Throws away the exit's calls, so that the next check starts with the new entry.
    beats();
    // A value after the entry ends the wait early.
    window(true, 1);
    EXPECT_TRUE(clock->isWaitingForLmsValue());
    EXPECT_EQ(beats(), (Strings { "setInTriggerWindow 1" }));
    onSwc([this] { clock->toValueFromLMSReceived(); });
    EXPECT_EQ(beats(), (Strings { "toNotifyEnterRelativeCoordsWindow" }));
    window(false, 1);
    beats();
    // No value: the warning after 30 ms and the beat anyway.
    window(true, 1);
    beats();
    // 29 ms stay below the limit of 30; the further 2 ms make 31 and let the wait run out.
    oxf::test::advance(29ms);
    EXPECT_TRUE(beats().empty());
    oxf::test::advance(2ms);
    EXPECT_EQ(beats(), (Strings { "toNotifyEnterRelativeCoordsWindow" }));
    const Strings all = texts("SWC");
    // Of the three entries only the last one times out, hence exactly one warning.
    EXPECT_EQ(std::count(all.begin(), all.end(), failed), 1);
    EXPECT_TRUE(clock->isRelativeCoordsActive());
}

TEST_F(SwcClockGenerator, LeavingSilentModeResumesInTheShaftsPhaseWithoutABeat)
{
    // The first pass ends silent mode inside the window and the second outside it, starting from
    // the relative state that the first pass left.
    for (const bool inside : { true, false }) {
        onSwc([this] { clock->toEnterSilentMode(); });
        EXPECT_TRUE(clock->isSilent());
        EXPECT_TRUE(has(controller->take(), "observeTieUpStitches 0"));
        window(inside, 1);
        EXPECT_EQ(beats(), (Strings { std::string("setInTriggerWindow ") + (inside ? "1" : "0") }));
        onSwc([this] { clock->toExitSilentMode(); });
        // The distributor's whole list is compared here, not just beats(), which proves that
        // leaving silent mode sends no beat.
        EXPECT_EQ(distributor.take(), (Strings { "updateCurrentStitch -1", "resumeTieUpStitches" }));
        const Strings calls = controller->take();
        EXPECT_TRUE(has(calls, "observeTieUpStitches 1"));
        EXPECT_TRUE(has(calls, "setTestPin2 1"));
        // Only a resume outside the window notifies the controller of absolute coordinates:
        // expected for inside = false, ruled out for true.
        EXPECT_EQ(has(calls, "notifyEnterAbsoluteCoords"), !inside);
        EXPECT_EQ(clock->isRelativeCoordsActive(), inside);
        EXPECT_EQ(clock->isAbsoluteCoordsActive(), !inside);
    }
}

} // namespace

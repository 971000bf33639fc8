// Timeouts on the virtual clock: due times, cancellation, handles.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "OMTimerManager.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OXFTest.h"
#include "platform/os/Clock.h"
#include "platform/os/TimerService.h"
#include "support.h"

using namespace std::chrono_literals;
using oxf::test::advance;
using oxf::test::settle;
using oxftest::Ev;
using oxftest::FnChart;
using oxftest::Log;

namespace {

// One row: arm delayMs at virtual time 0, move the clock by advanceMs, and say whether the timeout
// must have arrived by then.
struct DueCase {
    unsigned delayMs;
    int advanceMs;
    bool fired;
};

// Readable in test names and failures (gtest would dump the bytes, padding included).
void PrintTo(const DueCase& c, std::ostream* os)
{
    *os << c.delayMs << " ms, advance " << c.advanceMs << " ms: " << (c.fired ? "fired" : "pending");
}

class TimeoutDue : public oxf::test::Fixture, public ::testing::WithParamInterface<DueCase> {};

TEST_P(TimeoutDue, FiresAtTheFirstTickAtOrAfterItsDelay)
{
    const DueCase c = GetParam();
    OMThread t("T");
    t.start();
    FnChart r(&t);
    OMTimeoutHandle h;
    std::atomic<int> fired { 0 };
    // Armed on entry, so the delay counts from virtual time 0, before the test moves the clock.
    r.onEntry = [&](FnChart& o) { h = o.scheduleTimeout(c.delayMs); };
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        if (!isTimeoutFor(ev, h))
            return OMTakeResult::NotConsumed;
        ++fired;
        return OMTakeResult::Consumed;
    };
    ASSERT_TRUE(r.startBehavior());
    // The entry action runs on the chart's thread and writes h there, so the test has to wait for
    // it before it reads h.
    settle();
    ASSERT_TRUE(h);
    advance(std::chrono::milliseconds(c.advanceMs));
    // Compares the exact count, so a timeout delivered twice fails as well as one that is missing.
    EXPECT_EQ(fired.load(), c.fired ? 1 : 0) << "delay " << c.delayMs << " ms, advanced " << c.advanceMs << " ms";
}

// Rows sit on both sides of the due tick. A 25 ms delay is rounded up to the tick at 30: pending
// at 20 and 29, fired at 30. A delay of 0 does not fire at once but waits for the tick at 10.
INSTANTIATE_TEST_SUITE_P(TenMsTick, TimeoutDue,
    ::testing::Values(DueCase { 0, 0, false }, DueCase { 0, 9, false }, DueCase { 0, 10, true },
        DueCase { 10, 9, false }, DueCase { 10, 10, true }, DueCase { 25, 20, false }, DueCase { 25, 29, false },
        DueCase { 25, 30, true }, DueCase { 100, 99, false }, DueCase { 100, 100, true }, DueCase { 1000, 1000, true }),
    [](const ::testing::TestParamInfo<DueCase>& info) {
        // gtest takes only letters, digits and underscores here and needs each name to be unique,
        // so both numbers go in: delay 25 and advance 29 give delay25_after29_pending.
        return "delay" + std::to_string(info.param.delayMs) + "_after" + std::to_string(info.param.advanceMs)
            + (info.param.fired ? "_fired" : "_pending");
    });

using Timeouts = oxf::test::Fixture;

// With 10 ms ticks, 29 and 21 both round up to the tick at 30, while 20 falls on the tick at 20.
// The expected order is therefore 20, 29, 21: within one tick the order of the scheduleTimeout
// calls decides, not the shorter delay.
TEST_F(Timeouts, DueInTheSameTickArriveInSchedulingOrder)
{
    OMThread t("T");
    t.start();
    FnChart r(&t);
    OMTimeoutHandle first, second, third;
    Log log;
    r.onEntry = [&](FnChart& o) {
        first = o.scheduleTimeout(29); // tick 3
        second = o.scheduleTimeout(21); // tick 3 too, though due earlier
        third = o.scheduleTimeout(20); // tick 2
    };
    std::atomic<int> elsewhere { 0 };
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        if (OMThread::current() != &t)
            ++elsewhere; // never the timer's thread
        // Separate ifs rather than else-ifs, so an event that matched two handles would leave an
        // extra entry in the log.
        if (isTimeoutFor(ev, first))
            log.add("29");
        if (isTimeoutFor(ev, second))
            log.add("21");
        if (isTimeoutFor(ev, third))
            log.add("20");
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    advance(30ms);
    EXPECT_EQ(log.get(), (std::vector<std::string> { "20", "29", "21" }));
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST_F(Timeouts, CancelledBeforeDueNeverArrives)
{
    OMThread t("T");
    t.start();
    FnChart r(&t);
    OMTimeoutHandle h;
    std::atomic<int> timeouts { 0 };
    r.onEntry = [&](FnChart& o) { h = o.scheduleTimeout(50); };
    r.onEvent = [&](FnChart& o, OMEvent& ev) {
        if (ev.getId() == OMTimeoutEventId)
            ++timeouts;
        // Cancels from inside a step on the chart's own thread, at 20 ms of the 50.
        if (ev.getId() == Ev::kId)
            o.cancelTimeout(h);
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    advance(20ms);
    r.gen(new Ev);
    // Goes well past 50 ms, so a timeout that survived the cancel would have been counted.
    advance(200ms);
    EXPECT_EQ(timeouts.load(), 0);
    // cancelTimeout also clears the handle it is given, and the timer manager keeps no entry for
    // the cancelled timeout.
    EXPECT_FALSE(h);
    EXPECT_EQ(OMTimerManager::instance()->pendingCount(), 0u);
}

// The reactive's thread is held inside a step while the tick queues the
// timeout, so the timeout sits in the queue when it is cancelled.
TEST_F(Timeouts, CancelledWhileQueuedIsPurgedAndNeverArrives)
{
    OMThread t("T");
    t.start();
    FnChart r(&t);
    std::unique_ptr<OMOSEventFlag> go(OMOSFactory::instance()->createEventFlag());
    OMTimeoutHandle h;
    std::atomic<int> timeouts { 0 };
    r.onEntry = [&](FnChart& o) { h = o.scheduleTimeout(10); };
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        if (ev.getId() == OMTimeoutEventId)
            ++timeouts;
        if (ev.getId() == Ev::kId)
            go->wait();
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    r.gen(new Ev);
    advance(10ms);
    // The Ev has left the queue because its step is running, so the one event counted is the
    // timeout.
    ASSERT_EQ(t.pendingCount(), 1u); // the timeout, queued behind the held step
    // go is signalled only after this call, so a cancel that waited for the running step to end
    // would hang the test.
    r.cancelTimeout(h);
    EXPECT_EQ(t.pendingCount(), 0u);
    go->signal();
    advance(100ms);
    EXPECT_EQ(timeouts.load(), 0);
}

// The thread has already taken the timeout out of its queue (with the event
// it is held in) when the timeout is cancelled from another thread.
TEST_F(Timeouts, CancelledAfterLeavingTheQueueIsNeverDelivered)
{
    OMThread t("T"); // started once both wait in its queue
    FnChart r(&t);
    std::unique_ptr<OMOSEventFlag> go(OMOSFactory::instance()->createEventFlag());
    std::unique_ptr<OMOSEventFlag> holding(OMOSFactory::instance()->createEventFlag());
    OMTimeoutHandle h;
    std::atomic<int> timeouts { 0 };
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        if (ev.getId() == OMTimeoutEventId)
            ++timeouts;
        if (ev.getId() == Ev::kId) {
            holding->signal();
            go->wait();
        }
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    h = r.scheduleTimeout(10);
    // Posted before the clock moves, so Ev stands ahead of the timeout in the queue and its step
    // holds the thread before the timeout's turn comes.
    ASSERT_TRUE(r.gen(new Ev));
    advance(10ms);
    ASSERT_EQ(t.pendingCount(), 2u);
    t.start();
    // Once the step signals, the thread has taken its batch, with the timeout in it. Cancelling
    // earlier could find the timeout still queued, which is the case of the test above.
    holding->wait();
    settle();
    // The handle is a plain value: a copy names the same timeout, and cancelling through the copy
    // leaves h as it was.
    OMTimeoutHandle copy = h;
    r.cancelTimeout(copy);
    go->signal();
    settle();
    advance(50ms);
    EXPECT_EQ(timeouts.load(), 0);
    EXPECT_EQ(t.pendingCount(), 0u);
}

// Re-entering the state inside the held step: exit cancels the queued
// timeout, entry schedules a new one with a new handle.
TEST_F(Timeouts, ReentryGivesANewHandleThatTheOldOneNeverMatches)
{
    OMThread t("T");
    t.start();
    FnChart r(&t);
    std::unique_ptr<OMOSEventFlag> go(OMOSFactory::instance()->createEventFlag());
    OMTimeoutHandle h;
    std::vector<OMTimeoutHandle> scheduled, arrived;
    std::mutex mu;
    // Runs twice: at 0 ms for a timeout due at 10, and at 10 ms, on re-entry, for one due at 20.
    r.onEntry = [&](FnChart& o) {
        h = o.scheduleTimeout(10);
        // Both vectors are filled on the chart's thread and read by the test, so each side takes
        // mu.
        std::lock_guard lk(mu);
        scheduled.push_back(h);
    };
    r.onExit = [&](FnChart& o) { o.cancelTimeout(h); };
    r.onEvent = [&](FnChart& o, OMEvent& ev) {
        if (ev.getId() == OMTimeoutEventId) {
            std::lock_guard lk(mu);
            arrived.push_back(static_cast<OMTimeout&>(ev).getHandle());
            return OMTakeResult::Consumed;
        }
        go->wait();
        // Leaving and entering the same leaf runs onExit, which cancels the first timeout while it
        // is queued, and then onEntry, which overwrites h with the new handle.
        o.changeState(o.leaf(), o.leaf());
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    r.gen(new Ev);
    advance(10ms); // the first timeout is queued behind the held step
    go->signal();
    // Lets the step finish while the clock stands at 10 ms, so the second timeout is due at 20 and
    // the next advance reaches it.
    settle();
    advance(10ms);
    std::lock_guard lk(mu);
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_NE(scheduled[0], scheduled[1]);
    EXPECT_GT(scheduled[1].value, scheduled[0].value);
    // Two were scheduled but one arrived: the first was already queued when the exit action
    // cancelled it, and must not turn up after the re-entry.
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], scheduled[1]);
}

// A timer thread that woke late runs its missed ticks in a burst; the clock
// has hardly moved meanwhile, so a timeout due by tick count alone waits.
TEST_F(Timeouts, ABurstOfCatchUpTicksNeverFiresATimeoutBeforeItsDelay)
{
    OMThread t("T");
    t.start();
    FnChart r(&t);
    std::atomic<int> fired { 0 };
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        if (ev.getId() == OMTimeoutEventId)
            ++fired;
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    settle();
    ASSERT_TRUE(r.scheduleTimeout(10));
    // Five ticks at once, at virtual time 0.
    platform::os::TimerService::runDueVirtual(platform::os::Clock::nowUs() + 50'000);
    settle();
    EXPECT_EQ(fired.load(), 0);
    advance(60ms); // the next tick after the burst
    EXPECT_EQ(fired.load(), 1);
}

// The thread is never started and the clock never moves, so only cancelling can free a place.
TEST_F(Timeouts, RefusedWithANullHandleAtTheHardLimit)
{
    OMThread t("T");
    FnChart r(&t);
    oxf::test::setTimeoutLimit(2);
    OMTimeoutHandle a = r.scheduleTimeout(10), b = r.scheduleTimeout(10), c = r.scheduleTimeout(10);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_FALSE(c);
    r.cancelTimeout(a);
    // With a limit of 2 the third request was refused; cancelling a makes room at once, without
    // waiting for a tick.
    EXPECT_TRUE(r.scheduleTimeout(10));
}

TEST_F(Timeouts, GrowBeyondTheConfiguredMaximumWithOneWarning)
{
    // The sink lambda captures nothing, so the counter it uses is static. It is zeroed on entry
    // because gtest can repeat a test within one process.
    static std::atomic<int> warnings { 0 };
    warnings = 0;
    auto previous = oxf::setDiagnosticSink([](const char* text) {
        // Counts just the messages about timeouts, so other diagnostics do not disturb the
        // expected single warning.
        if (std::string(text).find("timeout") != std::string::npos)
            ++warnings;
    });
    OMThread t("T");
    t.start();
    FnChart r(&t);
    std::atomic<int> fired { 0 };
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        if (ev.getId() == OMTimeoutEventId)
            ++fired;
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    // Delays run from 10 to 16 ms: the 36 timeouts of 10 ms are due at the tick at 10, the other
    // 214 at the tick at 20, so advancing 20 ms covers all 250.
    for (int i = 0; i < 250; ++i)
        ASSERT_TRUE(r.scheduleTimeout(static_cast<unsigned>(10 + i % 7)));
    advance(20ms);
    oxf::setDiagnosticSink(previous);
    EXPECT_EQ(fired.load(), 250);
    EXPECT_EQ(warnings.load(), 1);
}

TEST_F(Timeouts, HandlesAreNeverReusedAcrossReinitialisation)
{
    FnChart r;
    const OMTimeoutHandle before = r.scheduleTimeout(10);
    // The numbering has to outlive the framework's shutdown: if it started over, a handle kept
    // from before could match a new timeout.
    OXF::cleanup();
    ASSERT_TRUE(OXF::initialize(10, 100, false));
    OXF::start(true);
    const OMTimeoutHandle after = r.scheduleTimeout(10);
    EXPECT_GT(after.value, before.value);
    // A null handle matches nothing, not even an event that has the timeout id.
    EXPECT_FALSE(isTimeoutFor(OMEvent(OMTimeoutEventId), OMTimeoutHandle {}));
}

} // namespace

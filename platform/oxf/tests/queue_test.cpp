// Queues and dispatch: one thread per reactive, FIFO, refusal, end of
// thread, nested loops.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "oxf/OMOSFactory.h"
#include "oxf/OXFTest.h"
#include "platform/os/Clock.h"
#include "support.h"

using namespace std::chrono_literals;
using oxf::test::advance;
using oxf::test::settle;
using oxftest::CountingEv;
using oxftest::Ev;
using oxftest::FnChart;
using oxftest::Log;

namespace {

using Dispatch = oxf::test::Fixture;

// Two posting threads; every event runs on the reactive's thread, one at a
// time, under its dispatch lock, and each sender's events arrive in order.
TEST_F(Dispatch, OnTheReactivesThreadOneAtATimeInPostingOrderPerSender)
{
    constexpr int kPerSender = 2000;
    OMThread t("T", 0, 0, 16, true);
    t.start();
    FnChart r(&t);
    std::vector<int> seen[2];
    std::atomic<int> inside { 0 }, overlaps { 0 }, wrongThread { 0 }, lockFree { 0 };
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        if (++inside != 1)
            ++overlaps;
        if (OMThread::current() != &t)
            ++wrongThread;
        const int v = static_cast<Ev&>(ev).value;
        if (v % 500 == 0) { // the dispatch lock is held: another thread cannot take it
            std::thread probe([&] {
                if (t.dispatchLock().try_lock()) {
                    ++lockFree;
                    t.dispatchLock().unlock();
                }
            });
            probe.join();
        }
        seen[v / kPerSender].push_back(v % kPerSender);
        --inside;
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    auto poster = [&](int sender) {
        for (int i = 0; i < kPerSender; ++i)
            ASSERT_TRUE(r.gen(new Ev(sender * kPerSender + i)));
    };
    std::thread a(poster, 0), b(poster, 1);
    a.join();
    b.join();
    settle();
    for (auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kPerSender));
        for (int i = 0; i < kPerSender; ++i)
            ASSERT_EQ(s[i], i);
    }
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(wrongThread.load(), 0);
    EXPECT_EQ(lockFree.load(), 0);
}

TEST_F(Dispatch, AnEventPostedToItselfRunsAfterTheCurrentStep)
{
    OMThread own("T");
    own.start();
    for (OMThread* where : { static_cast<OMThread*>(nullptr), &own }) {
        FnChart r(where);
        Log log;
        r.onEvent = [&](FnChart& o, OMEvent& ev) {
            const int v = static_cast<Ev&>(ev).value;
            if (v == 1) {
                o.gen(new Ev(2));
                log.add("1 done");
            } else {
                log.add(std::to_string(v));
            }
            return OMTakeResult::Consumed;
        };
        r.startBehavior();
        r.gen(new Ev(1));
        settle();
        EXPECT_EQ(log.get(), (std::vector<std::string> { "1 done", "2" }));
    }
}

TEST_F(Dispatch, AFixedQueueRefusesWhenFullAndDisposesOfTheRefusedEventOnce)
{
    CountingEv::resetCounts();
    {
        OMThread t("Q", 0, 0, 2, false); // never started: events stay queued
        FnChart r(&t);
        EXPECT_TRUE(r.gen(new CountingEv(1)));
        EXPECT_TRUE(r.gen(new CountingEv(2)));
        EXPECT_FALSE(r.gen(new CountingEv(3)));
        EXPECT_EQ(CountingEv::destroyed.load(), 1);
        EXPECT_EQ(t.pendingCount(), 2u);
        EXPECT_EQ(t.capacity(), 2u);
    }
    EXPECT_EQ(CountingEv::destroyed.load(), CountingEv::made.load());
}

// A full fixed queue (a busy UI thread) must not lose a timeout, an event
// marked to be taken when full or the end request: they go in beyond the
// limit, ordinary events are still refused.
TEST_F(Dispatch, AFullFixedQueueStillTakesTimeoutsMarkedEventsAndTheEndRequest)
{
    OMThread t("Q", 0, 0, 2, false); // started later: the queue fills up
    FnChart r(&t);
    Log log;
    OMTimeoutHandle h;
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        log.add(isTimeoutFor(ev, h) ? "timeout" : std::to_string(static_cast<Ev&>(ev).value));
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    ASSERT_TRUE(r.gen(new Ev(1)));
    ASSERT_TRUE(r.gen(new Ev(2)));
    h = r.scheduleTimeout(10);
    advance(10ms);
    EXPECT_EQ(t.pendingCount(), 3u);
    EXPECT_FALSE(r.gen(new Ev(3)));
    auto* marked = new Ev(4);
    marked->setTakenWhenFull(true);
    EXPECT_TRUE(r.gen(marked));
    EXPECT_FALSE(r.gen(new Ev(5)));
    t.endThread();
    EXPECT_EQ(t.pendingCount(), 5u);
    t.start();
    settle();
    EXPECT_EQ(log.get(), (std::vector<std::string> { "1", "2", "timeout", "4" }));
    EXPECT_TRUE(t.hasEnded());
}

TEST_F(Dispatch, AGrowingQueueDoublesWhenFull)
{
    OMThread t("G", 0, 0, 2, true);
    FnChart r(&t);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(r.gen(new Ev(i)));
    EXPECT_EQ(t.pendingCount(), 1000u);
    EXPECT_EQ(t.capacity(), 1024u);
}

TEST_F(Dispatch, AReusableEventIsNotDeletedAfterDispatchOrRefusal)
{
    OMThread t("T", 0, 0, 1, false);
    FnChart r(&t);
    std::atomic<int> handled { 0 };
    r.onEvent = [&](FnChart&, OMEvent&) {
        ++handled;
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    CountingEv::resetCounts();
    CountingEv ev;
    ev.setDeleteAfterConsume(false);
    EXPECT_TRUE(r.gen(&ev));
    EXPECT_FALSE(r.gen(&ev)); // full, and still ours
    t.start();
    settle();
    EXPECT_TRUE(r.gen(&ev));
    settle();
    EXPECT_EQ(handled.load(), 2);
    EXPECT_EQ(CountingEv::destroyed.load(), 0);
}

// Withdrawing takes only that event out, wherever it waits (the queue, or the
// batch the loop has in hand), and keeps the order of the rest. It takes the
// dispatch lock, so the queued case runs before the thread starts: a step
// held open on the thread would hold the lock too.
TEST_F(Dispatch, AWithdrawnReusableEventLeavesTheOthersInOrder)
{
    OMThread t("T");
    FnChart r(&t);
    std::unique_ptr<OMOSEventFlag> go(OMOSFactory::instance()->createEventFlag());
    Log log;
    Ev reused(99);
    reused.setDeleteAfterConsume(false);
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        const int v = static_cast<Ev&>(ev).value;
        if (v == 0)
            go->wait();
        if (v == 1)
            r.withdraw(reused); // in the batch in hand by now
        log.add(std::to_string(v));
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    r.gen(new Ev(2));
    r.gen(&reused);
    r.gen(new Ev(3));
    r.withdraw(reused); // queued
    t.start();
    settle();
    std::vector<std::string> expected { "2", "3" };
    EXPECT_EQ(log.get(), expected) << "queued";

    r.gen(new Ev(0)); // holds the thread
    r.gen(new Ev(1));
    r.gen(&reused);
    r.gen(new Ev(3));
    go->signal();
    settle();
    expected.insert(expected.end(), { "0", "1", "3" });
    EXPECT_EQ(log.get(), expected) << "in hand";

    r.withdraw(reused); // not queued: nothing to do
    EXPECT_TRUE(r.gen(&reused));
    settle();
    expected.push_back("99");
    EXPECT_EQ(log.get(), expected);
}

TEST_F(Dispatch, EndOfThreadDispatchesWhatWasQueuedBeforeAndThenRefuses)
{
    OMThread t("T");
    t.start();
    FnChart r(&t);
    std::unique_ptr<OMOSEventFlag> go(OMOSFactory::instance()->createEventFlag());
    Log log;
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        const int v = static_cast<Ev&>(ev).value;
        if (v == 0)
            go->wait();
        log.add(std::to_string(v));
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    r.gen(new Ev(0)); // holds the thread
    for (int i = 1; i <= 3; ++i)
        r.gen(new Ev(i));
    t.endThread();
    go->signal();
    settle();
    EXPECT_EQ(log.get(), (std::vector<std::string> { "0", "1", "2", "3" }));
    EXPECT_TRUE(t.hasEnded());
    CountingEv::resetCounts();
    EXPECT_FALSE(r.gen(new CountingEv));
    EXPECT_EQ(CountingEv::destroyed.load(), 1);
}

// A step that runs a nested loop (a modal wait): events of other reactives
// on the thread go on, the stepping reactive's own wait for its step to end.
TEST_F(Dispatch, ANestedLoopDefersTheEventsOfTheReactiveInItsStep)
{
    OMThread t("T");
    t.start();
    FnChart r(&t), s(&t);
    Log log;
    std::atomic<bool> sHandled { false };
    s.onEvent = [&](FnChart&, OMEvent& ev) {
        log.add(std::string("s").append(std::to_string(static_cast<Ev&>(ev).value)));
        sHandled = true;
        return OMTakeResult::Consumed;
    };
    r.onEvent = [&](FnChart& o, OMEvent& ev) {
        const int v = static_cast<Ev&>(ev).value;
        log.add(std::string("r").append(std::to_string(v)));
        if (v == 1) {
            o.gen(new Ev(2));
            o.gen(new Ev(3));
            s.gen(new Ev(9));
            while (!sHandled) {
                if (OMEvent* next = t.tryTakeEvent()) {
                    t.dispatch(next);
                } else {
                    t.waitForEvent();
                }
            }
            log.add("r1 done");
        }
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    s.startBehavior();
    r.gen(new Ev(1));
    settle();
    EXPECT_EQ(log.get(), (std::vector<std::string> { "r1", "s9", "r1 done", "r2", "r3" }));
}

// A reactive that takes its events inside its own steps gets them from the
// nested loop, in their order, before the step that runs the loop ends.
TEST_F(Dispatch, ANestedLoopHandsTheirEventsToAReactiveThatTakesThemInItsSteps)
{
    OMThread t("T");
    t.start();
    FnChart r(&t);
    Log log;
    r.onEvent = [&](FnChart& o, OMEvent& ev) {
        const int v = static_cast<Ev&>(ev).value;
        log.add(std::string("r").append(std::to_string(v)));
        if (v == 1) {
            o.gen(new Ev(2));
            o.gen(new Ev(3));
            while (OMEvent* next = t.tryTakeEvent())
                t.dispatch(next);
            log.add("r1 done");
        }
        return OMTakeResult::Consumed;
    };
    r.setTakesEventsInOwnSteps(true);
    r.startBehavior();
    r.gen(new Ev(1));
    settle();
    EXPECT_EQ(log.get(), (std::vector<std::string> { "r1", "r2", "r3", "r1 done" }));
}

TEST_F(Dispatch, UnconsumedEventsAreDroppedAndDestroyed)
{
    CountingEv::resetCounts();
    FnChart r;
    r.startBehavior();
    for (int i = 0; i < 5; ++i)
        r.gen(new CountingEv(i));
    settle();
    EXPECT_EQ(CountingEv::destroyed.load(), 5);
}

TEST_F(Dispatch, DispatchNowRunsAStepSynchronouslyAndLeavesTheEventToTheCaller)
{
    FnChart r;
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        return ev.getId() == Ev::kId ? OMTakeResult::Consumed : OMTakeResult::NotConsumed;
    };
    r.startBehavior();
    settle();
    Ev mine;
    OMEvent other(42);
    EXPECT_EQ(r.dispatchNow(mine), OMTakeResult::Consumed);
    EXPECT_EQ(r.dispatchNow(other), OMTakeResult::NotConsumed);
}

// Start-up order: managers post to the main thread before OXF::start.
TEST(DispatchBeforeStart, EventsAndTimeoutsWaitInTheQueueUntilTheThreadStarts)
{
    ASSERT_TRUE(OXF::initialize(10, 100, false));
    {
        FnChart r; // the main thread
        Log log;
        OMTimeoutHandle h;
        std::atomic<bool> onMain { true };
        r.onEntry = [&](FnChart& o) { h = o.scheduleTimeout(10); };
        r.onEvent = [&](FnChart&, OMEvent& ev) {
            if (OMThread::current() != OMThread::defaultThread())
                onMain = false;
            log.add(isTimeoutFor(ev, h) ? "timeout" : std::to_string(static_cast<Ev&>(ev).value));
            return OMTakeResult::Consumed;
        };
        ASSERT_TRUE(r.startBehavior()); // synchronous: the thread has not started
        EXPECT_TRUE(r.isBehaviorStarted());
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(r.gen(new Ev(i)));
        advance(10ms);
        EXPECT_EQ(log.size(), 0u);
        OXF::start(true);
        settle();
        EXPECT_EQ(log.get(), (std::vector<std::string> { "1", "2", "3", "timeout" }));
        EXPECT_TRUE(onMain.load());
    }
    OXF::cleanup();
}

TEST(DispatchBeforeStart, AStartFromAnotherThreadIsQueuedAndRunsOnTheReactivesThread)
{
    ASSERT_TRUE(OXF::initialize(10, 100, false));
    OXF::start(true);
    {
        OMThread t("T");
        t.start();
        FnChart r(&t);
        std::atomic<OMThread*> enteredOn { nullptr };
        r.onEntry = [&](FnChart&) { enteredOn = OMThread::current(); };
        ASSERT_TRUE(r.startBehavior());
        settle();
        EXPECT_TRUE(r.isBehaviorStarted());
        EXPECT_EQ(enteredOn.load(), &t);
    }
    OXF::cleanup();
}

TEST(DispatchBeforeStart, WithoutForkTheCallerRunsTheMainLoopUntilItIsEnded)
{
    ASSERT_TRUE(OXF::initialize(10, 100, false));
    {
        FnChart r;
        std::atomic<OMThread*> ranOn { nullptr };
        r.onEvent = [&](FnChart&, OMEvent&) {
            ranOn = OMThread::current();
            OMThread::defaultThread()->endThread();
            return OMTakeResult::Consumed;
        };
        r.startBehavior();
        r.gen(new Ev);
        std::thread caller([] { OXF::start(false); }); // returns once the main thread is ended
        caller.join();
        EXPECT_EQ(ranOn.load(), OMThread::defaultThread());
        EXPECT_TRUE(OMThread::defaultThread()->hasEnded());
        EXPECT_FALSE(r.gen(new Ev));
    }
    OXF::cleanup();
}

// A thread that posted and ran out of events looks for the answer only while
// the other thread works on what it was handed: once that one is done without
// answering, the poster parks (and counts idle) however long it could wait.
TEST_F(Dispatch, APosterWaitsForAnAnswerOnlyWhileTheOtherThreadWorks)
{
    const unsigned saved = OMThread::answerSpinNs();
    OMThread::setAnswerSpinNs(4'000'000'000U);
    {
        OMThread a("Asker"), b("Answerer");
        a.start();
        b.start();
        FnChart asker(&a), answerer(&b);
        Log log;
        answerer.onEvent = [&](FnChart&, OMEvent& ev) {
            if (static_cast<Ev&>(ev).value == 1)
                asker.gen(new Ev(2));
            return OMTakeResult::Consumed;
        };
        asker.onEvent = [&](FnChart&, OMEvent& ev) {
            const int v = static_cast<Ev&>(ev).value;
            if (v == 2)
                log.add("answer");
            else
                answerer.gen(new Ev(v));
            return OMTakeResult::Consumed;
        };
        asker.startBehavior();
        answerer.startBehavior();
        for (int ask : { 1, 0 }) {
            asker.gen(new Ev(ask));
            EXPECT_TRUE(settle(1s)) << "asked " << ask;
        }
        EXPECT_EQ(log.get(), std::vector<std::string> { "answer" });
    }
    OMThread::setAnswerSpinNs(saved);
}

TEST(Reinitialisation, CleanupReturnsToNotInitialised)
{
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(OXF::initialize(10, 100, false));
        EXPECT_FALSE(OXF::initialize(10, 100, false));
        EXPECT_TRUE(OXF::isInitialized());
        EXPECT_NE(OMThread::defaultThread(), nullptr);
        OXF::start(true);
        FnChart r;
        std::atomic<int> n { 0 };
        r.onEvent = [&](FnChart&, OMEvent&) {
            ++n;
            return OMTakeResult::Consumed;
        };
        r.startBehavior();
        r.gen(new Ev);
        settle();
        EXPECT_EQ(n.load(), 1);
        OXF::cleanup();
        EXPECT_FALSE(OXF::isInitialized());
        EXPECT_EQ(OMThread::defaultThread(), nullptr);
        EXPECT_FALSE(platform::os::Clock::isVirtual());
    }
}

// What the tick queued waits in the count of all events, not in the count
// of those other work posted.
TEST_F(Dispatch, ThePostedCountLeavesOutWhatTheTickQueued)
{
    OMThread t("T", 0, 0, 16, true);
    FnChart r(&t);
    {
        const OMThread::TickPosts posts;
        r.gen(new Ev(1));
    }
    r.gen(new Ev(2));
    EXPECT_EQ(t.pendingCount(), 2u);
    EXPECT_EQ(t.pendingPostedCount(), 1u);
    t.start();
    settle();
    EXPECT_EQ(t.pendingPostedCount(), 0u);
}

} // namespace

// The OS objects, the virtual clock, the timer service and quiescence.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "oxf/IOxfTickTimerFactory.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OXFTest.h"
#include "platform/os/Activity.h"
#include "platform/os/Clock.h"
#include "platform/os/Diagnostics.h"
#include "platform/os/TimerService.h"
#include "support.h"

using namespace std::chrono_literals;
using oxf::test::advance;
using oxf::test::settle;
using oxftest::Log;

namespace {

// Runs body on a suspended-then-started OS thread of the factory.
struct Worker {
    explicit Worker(std::function<void()> f, const char* name = "Worker")
        : body(std::move(f))
    {
        // The members above `thread` are already built when this runs, and start() comes after the
        // assignment, so run() finds a complete Worker and a `thread` that is set.
        thread.reset(OMOSFactory::instance()->createThread(&Worker::run, this, name, 0));
        thread->start();
    }
    // The OS thread object detaches a body still running, so wait for it.
    ~Worker()
    {
        // Waiting on `done` rather than on the thread object covers a body that has already ended:
        // the predicate is then true at once and no notification is needed.
        std::unique_lock lk(mu);
        cv.wait(lk, [&] { return done; });
        lk.unlock();
        thread.reset();
    }
    static void run(void* self)
    {
        auto* w = static_cast<Worker*>(self);
        w->body();
        // Both the flag and the notification happen under the lock. The destructor cannot return
        // from its wait until the lock is released, so `cv` is not destroyed while notify_all()
        // still uses it.
        std::lock_guard lk(w->mu);
        w->done = true;
        w->cv.notify_all();
    }
    std::function<void()> body;
    std::mutex mu;
    std::condition_variable cv;
    bool done = false;
    std::unique_ptr<OMOSThread> thread;
};

using OsObjects = oxf::test::Fixture;

TEST_F(OsObjects, EventFlagAutoResetsAndEachSignalReleasesOneWait)
{
    std::unique_ptr<OMOSEventFlag> flag(OMOSFactory::instance()->createEventFlag());
    // Two signals with nobody waiting leave the flag set once, not counted twice. The worker's
    // first wait passes on it and the second blocks, hence 1 below; two further signals bring the
    // count to 2 and 3.
    flag->signal(); // before any wait: kept for the next one
    flag->signal(); // still one
    std::atomic<int> passed { 0 };
    // Declared after the flag and the counter its body captures, so it is destroyed first and its
    // destructor waits for the body while both still exist. The other workers in these tests rely
    // on the same order.
    Worker w([&] {
        for (int i = 0; i < 3; ++i) {
            flag->wait();
            ++passed;
        }
    });
    settle();
    EXPECT_EQ(passed.load(), 1);
    flag->signal();
    settle();
    EXPECT_EQ(passed.load(), 2);
    flag->signal();
    settle();
    EXPECT_EQ(passed.load(), 3);
}

// The worker's timeline: the flag wait runs from 0 to 100, the delay to 150, the first semaphore
// wait is satisfied at 150, and the second runs out at 180. Checks one millisecond before a
// deadline show that nothing returns early.
TEST_F(OsObjects, TimedWaitsAndDelaysMeasureVirtualTime)
{
    std::unique_ptr<OMOSEventFlag> flag(OMOSFactory::instance()->createEventFlag());
    std::unique_ptr<OMOSSemaphore> sem(OMOSFactory::instance()->createSemaphore(0, 1));
    Log log;
    Worker w([&] {
        log.add(flag->wait(100) ? "flag" : "flag timed out");
        OMOSFactory::instance()->delayCurrentThread(50);
        log.add("delayed");
        log.add(sem->wait(30) ? "sem" : "sem timed out");
        log.add(sem->wait(30) ? "sem" : "sem timed out");
    });
    // Lets the worker enter its first wait while the clock still stands at 0; a wait begun later
    // would have a later deadline and shift all the times below.
    settle();
    advance(99ms);
    EXPECT_EQ(log.size(), 0u);
    advance(1ms);
    EXPECT_EQ(log.get(), (std::vector<std::string> { "flag timed out" }));
    advance(49ms);
    EXPECT_EQ(log.size(), 1u);
    advance(1ms);
    EXPECT_EQ(log.size(), 2u);
    // No virtual time passes here, so the second semaphore wait starts at 150 and needs the full
    // 30 ms to run out. It also shows that the one signal was used up by the first wait.
    sem->signal();
    settle();
    EXPECT_EQ(log.size(), 3u);
    advance(30ms);
    EXPECT_EQ(log.get(), (std::vector<std::string> { "flag timed out", "delayed", "sem", "sem timed out" }));
    EXPECT_EQ(oxf::test::now(), 180ms);
}

TEST_F(OsObjects, MessageQueueRefusesWhenFullUnlessGrowingAndPendWaits)
{
    std::unique_ptr<OMOSMessageQueue> fixed(OMOSFactory::instance()->createMessageQueue(2, false));
    int a = 1, b = 2, c = 3;
    EXPECT_TRUE(fixed->isEmpty());
    EXPECT_TRUE(fixed->put(&a));
    EXPECT_TRUE(fixed->put(&b));
    EXPECT_TRUE(fixed->isFull());
    EXPECT_FALSE(fixed->put(&c));
    EXPECT_EQ(fixed->get(), &a);
    EXPECT_EQ(fixed->get(), &b);
    // An empty queue answers get() with null instead of blocking; pend() below is the call that
    // waits.
    EXPECT_EQ(fixed->get(), nullptr);

    std::unique_ptr<OMOSMessageQueue> growing(OMOSFactory::instance()->createMessageQueue(1, true));
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(growing->put(&a));
    EXPECT_FALSE(growing->isFull());

    // -1 stands for a pend that has not returned, so the 0 expected below means it came back
    // without a message, not that it is still waiting.
    std::atomic<int> pended { -1 };
    Worker w([&] { pended = fixed->pend(40) ? 1 : 0; });
    advance(40ms);
    EXPECT_EQ(pended.load(), 0);
}

TEST_F(OsObjects, RecursiveMutexAndGuard)
{
    std::unique_ptr<OMOSMutex> m(OMOSFactory::instance()->createMutex());
    m->lock();
    m->lock();
    m->unlock();
    m->unlock();
    OMProtected p;
    {
        OMGuard g1(p);
        OMGuard g2(p);
        std::atomic<bool> got { true };
        // The attempt needs a second thread: the mutex is recursive, so try_lock() on the thread
        // that holds it would succeed and prove nothing.
        std::thread other([&] {
            got = p.mutex().try_lock();
            if (got)
                p.mutex().unlock();
        });
        other.join();
        EXPECT_FALSE(got.load());
    }
    EXPECT_TRUE(p.mutex().try_lock());
    p.mutex().unlock();
}

TEST_F(OsObjects, PeriodicTimersRunOnTheVirtualClockInDeadlineOrder)
{
    // The callbacks are plain function pointers and cannot capture, so they reach the local log
    // through this static. Both timers are destroyed before it is cleared, as a later call would
    // go through null.
    static Log* log = nullptr;
    Log l;
    log = &l;
    std::unique_ptr<OMOSTimer> t20(OMOSFactory::instance()->createTickTimer(
        20, [](void*) { log->add("20"); }, nullptr));
    std::unique_ptr<OMOSTimer> t30(OMOSFactory::instance()->createTickTimer(
        30, [](void*) { log->add("30"); }, nullptr));
    advance(60ms);
    // Deadlines are 20, 40 and 60 for one timer, 30 and 60 for the other. At 60 both are due and
    // the 20 ms timer runs first.
    EXPECT_EQ(l.get(), (std::vector<std::string> { "20", "30", "20", "20", "30" }));
    t20.reset();
    advance(30ms);
    // From 60 to 90 the remaining timer fires once, at 90. The destroyed one would have added a
    // call at 80.
    EXPECT_EQ(l.size(), 6u);
    t30.reset();
    log = nullptr;
}

TEST_F(OsObjects, VirtualWallClockIsTheEpochPlusVirtualTime)
{
    using platform::os::Clock;
    EXPECT_EQ(Clock::realtimeUs(), Clock::defaultVirtualEpochUs);
    advance(1500ms);
    EXPECT_EQ(Clock::nowUs(), 1'500'000);
    // Changing the epoch leaves the elapsed virtual time alone: 1,000,000 + 1,500,000 gives the
    // 2,500,000 below.
    Clock::setVirtualEpochUs(1'000'000);
    EXPECT_EQ(Clock::realtimeUs(), 2'500'000);
}

TEST_F(OsObjects, SettleNamesTheThreadThatStaysBusyAndIgnoresExternalWaits)
{
    std::atomic<bool> stop { false };
    Worker spinner(
        [&] {
            while (!stop.load())
                std::this_thread::yield();
        },
        "Spinner");
    EXPECT_FALSE(platform::os::Activity::settle(50ms));
    EXPECT_NE(platform::os::Activity::lastSettleFailure().find("Spinner"), std::string::npos);
    // Must come before the end of the test, since the Worker's destructor waits for this loop to
    // finish. `release` further down does the same for the second worker.
    stop = true;
    EXPECT_TRUE(platform::os::Activity::settle(5s));

    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    Worker outside(
        [&] {
            OMExternalWait idle; // a blocking call outside the framework
            std::unique_lock lk(m);
            cv.wait(lk, [&] { return release; });
        },
        "Outside");
    EXPECT_TRUE(platform::os::Activity::settle(5s));
    {
        std::lock_guard lk(m);
        release = true;
    }
    cv.notify_all();
}

TEST_F(OsObjects, RunUntilAdvancesTickByTickUntilDoneOrOutOfTime)
{
    oxftest::FnChart r;
    std::atomic<bool> fired { false };
    r.onEvent = [&](oxftest::FnChart&, OMEvent& ev) {
        fired = ev.getId() == OMTimeoutEventId;
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    r.scheduleTimeout(65);
    EXPECT_FALSE(oxf::test::runUntil([&] { return fired.load(); }, 60ms));
    EXPECT_EQ(oxf::test::now(), 60ms);
    EXPECT_TRUE(oxf::test::runUntil([&] { return fired.load(); }, 1000ms));
    // The timeout of 65 is not a multiple of the tick, so it fires at the tick at 70, and runUntil
    // stops there rather than using up its 1000 ms.
    EXPECT_EQ(oxf::test::now(), 70ms);
}

// A timer thread that wakes late runs the missed periods, at most five of
// them, then re-synchronises with one diagnostic line.
TEST(TimerServiceCatchUp, AtMostFiveMissedPeriodsThenResynchronised)
{
    using platform::os::TimerService;
    platform::os::Clock::useVirtual(true);
    static std::atomic<int> calls { 0 };
    calls = 0;
    std::vector<std::string> lines;
    // Not on the stack: a later test's mutex at the same address would join
    // the sanitizer's lock-order graph with the timer service's lock.
    static std::mutex mu;
    auto previous = platform::os::setDiagnosticSink([&](std::string_view text) {
        std::lock_guard lk(mu);
        lines.emplace_back(text);
    });
    const auto id = TimerService::addPeriodic(
        10, [](void*) { ++calls; }, nullptr);
    // Deadlines 10,000 and 20,000 µs have passed, which leaves 30,000 as the next. By 125,000 the
    // ten from 30,000 to 120,000 are due, but just six run: 2 + 6 = 8.
    TimerService::runDueVirtual(25'000); // two periods due: caught up
    EXPECT_EQ(calls.load(), 2);
    TimerService::runDueVirtual(125'000); // ten more due: one, five caught up, then re-synced
    EXPECT_EQ(calls.load(), 8);
    // The new deadline is counted from the late wake-up, 125,000 + 10,000. Keeping to the old
    // series would have given 130,000.
    EXPECT_EQ(TimerService::nextVirtualDeadlineUs(), 135'000);
    TimerService::remove(id);
    // The sink writes to the local `lines`, so it is replaced before that vector goes out of
    // scope.
    platform::os::setDiagnosticSink(previous);
    platform::os::Clock::useVirtual(false);
    std::lock_guard lk(mu);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("re-synchronised"), std::string::npos);
}

TEST(TickTimerFactory, TheFirstFactoryRegisteredDrivesTheTick)
{
    // Records the period it is asked for and leaves the timer itself to the OS factory. `asked`
    // stays 0 in a factory that was not used.
    struct Factory : IOxfTickTimerFactory {
        OMOSTimer* createTickTimer(unsigned tickMs, OMTickCallback cb, void* arg) override
        {
            asked = tickMs;
            return OMOSFactory::instance()->createTickTimer(tickMs, cb, arg);
        }
        OMOSTimer* createRealTimeTimer(OMTickCallback, void*) override
        {
            ADD_FAILURE() << "never asked for";
            return nullptr;
        }
        unsigned asked = 0;
    } first, second;
    // A factory registered earlier would keep its place and make the first registration below
    // fail.
    OXF::resetTickTimerFactory();
    EXPECT_TRUE(OXF::setTickTimerFactory(&first));
    EXPECT_FALSE(OXF::setTickTimerFactory(&second));
    ASSERT_TRUE(OXF::initialize(20, 100, false));
    OXF::start(true);
    EXPECT_EQ(first.asked, 20u);
    // The inner scope ends the chart while the framework is still up, before cleanup().
    EXPECT_EQ(second.asked, 0u);
    {
        oxftest::FnChart r;
        std::atomic<int> fired { 0 };
        r.onEvent = [&](oxftest::FnChart&, OMEvent& ev) {
            if (ev.getId() == OMTimeoutEventId)
                ++fired;
            return OMTakeResult::Consumed;
        };
        r.startBehavior();
        r.scheduleTimeout(30); // ticks at 20, 40
        advance(39ms);
        EXPECT_EQ(fired.load(), 0);
        advance(1ms);
        EXPECT_EQ(fired.load(), 1);
    }
    OXF::cleanup();
    // Both factories are locals of this test, so the registration must not outlive it.
    OXF::resetTickTimerFactory();
}

// A tick timer that cannot be made fails the start-up and leaves nothing
// behind, so a later initialisation starts from nothing.
TEST(TickTimerFactory, ARefusedTickTimerFailsInitialisationCleanly)
{
    struct Refusing : IOxfTickTimerFactory {
        OMOSTimer* createTickTimer(unsigned, OMTickCallback, void*) override { return nullptr; }
        OMOSTimer* createRealTimeTimer(OMTickCallback, void*) override { return nullptr; }
    } refusing;
    std::vector<std::string> lines;
    static std::vector<std::string>* sink = nullptr;
    sink = &lines;
    auto previous = oxf::setDiagnosticSink([](const char* text) { sink->emplace_back(text); });
    OXF::resetTickTimerFactory();
    ASSERT_TRUE(OXF::setTickTimerFactory(&refusing));
    EXPECT_FALSE(OXF::initialize(10, 100, false));
    oxf::setDiagnosticSink(previous);
    sink = nullptr;
    // The failed start leaves no default thread and puts the clock back on real time, although a
    // virtual one was asked for.
    EXPECT_FALSE(OXF::isInitialized());
    EXPECT_EQ(OMThread::defaultThread(), nullptr);
    EXPECT_FALSE(platform::os::Clock::isVirtual());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("tick timer"), std::string::npos);
    oxftest::FnChart orphan; // no framework: nothing to post to, nothing to time
    EXPECT_FALSE(orphan.gen(new oxftest::Ev));
    EXPECT_FALSE(orphan.scheduleTimeout(10));

    // Drops the refusing factory; with it still registered, the second initialisation would fail
    // like the first.
    OXF::resetTickTimerFactory();
    ASSERT_TRUE(OXF::initialize(10, 100, false));
    OXF::start(true);
    EXPECT_NE(OMThread::defaultThread(), nullptr);
    OXF::cleanup();
}

} // namespace

// Replacement event loops and receiver sinks: what the UI thread and the
// message receivers build on the framework.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "oxf/IOxfEventSender.h"
#include "oxf/IOxfReactive.h"
#include "oxf/OXFTest.h"
#include "platform/os/Activity.h"
#include "support.h"

using namespace std::chrono_literals;
using oxf::test::advance;
using oxf::test::settle;
using oxftest::Ev;
using oxftest::FnChart;
using oxftest::Log;

namespace {

// A thread whose loop waits on a window system of its own (here a plain
// condition variable inside OMExternalWait) and whose queue wakes it.
class WindowThread : public OMThread {
public:
    WindowThread()
        : OMThread("WinThread", 0, 32768, 500, false)
    {
    }
    ~WindowThread() override { stop(); }
    bool queue(OMEvent* ev) override
    {
        if (!OMThread::queue(ev))
            return false;
        wakeUp();
        return true;
    }
    void execute() override
    {
        for (;;) {
            markBusy();
            for (;;) {
                std::lock_guard dl(dispatchLock());
                OMEvent* ev = tryTakeEvent();
                if (!ev)
                    break;
                if (isEndOfThread(ev))
                    return;
                dispatch(ev);
            }
            markIdle();
            // Queued since the last take: markIdle kept the thread busy, and
            // the wait's idle mark would count the event as no work.
            if (pendingCount() > 0)
                continue;
            OMExternalWait outside;
            std::unique_lock lk(mMu);
            mBlocked = true;
            mBlockedCv.notify_all();
            mCv.wait(lk, [&] { return mWoken; });
            mBlocked = false;
            mWoken = false;
            ++wakeUps;
        }
    }
    void wakeUp()
    {
        std::lock_guard lk(mMu);
        mWoken = true;
        mCv.notify_one();
    }
    // Wake-ups coalesce and settle already counts the loop idle on its way
    // to the wait, so a test that counts them first waits until the loop is
    // blocked with no wake-up pending: the next event must wake it.
    bool waitUntilBlocked()
    {
        std::unique_lock lk(mMu);
        return mBlockedCv.wait_for(lk, std::chrono::seconds(30), [&] { return mBlocked; });
    }
    std::atomic<int> wakeUps { 0 };

private:
    std::mutex mMu;
    std::condition_variable mCv;
    std::condition_variable mBlockedCv;
    bool mWoken = false;
    bool mBlocked = false;
};

using Loops = oxf::test::Fixture;

TEST_F(Loops, AReplacementLoopIsIdleOutsideAndBusyOnceSomethingIsQueued)
{
    WindowThread w;
    w.start();
    FnChart ui(&w);
    Log log;
    OMTimeoutHandle h;
    ui.onEntry = [&](FnChart& o) { h = o.scheduleTimeout(50); };
    ui.onEvent = [&](FnChart&, OMEvent& ev) {
        log.add(isTimeoutFor(ev, h) ? "timeout" : std::to_string(static_cast<Ev&>(ev).value));
        return OMTakeResult::Consumed;
    };
    ASSERT_TRUE(ui.startBehavior());
    settle(); // would time out if the external wait counted as busy
    ASSERT_TRUE(w.waitUntilBlocked());
    const int beforeEvents = w.wakeUps.load();
    for (int i = 1; i <= 3; ++i)
        ui.gen(new Ev(i));
    settle(); // and would return early if a queued event did not count
    EXPECT_EQ(log.get(), (std::vector<std::string> { "1", "2", "3" }))
        << "pending " << w.pendingCount() << " wakeups " << w.wakeUps.load() << " started " << ui.isBehaviorStarted();
    EXPECT_GE(w.wakeUps.load(), beforeEvents + 1);
    ASSERT_TRUE(w.waitUntilBlocked());
    const int beforeTimeout = w.wakeUps.load();
    advance(50ms);
    EXPECT_EQ(log.get(), (std::vector<std::string> { "1", "2", "3", "timeout" }));
    EXPECT_GE(w.wakeUps.load(), beforeTimeout + 1);
}

// A receiver sink: bound to a thread, never started, it takes its events
// through the event-processing hook; it can be bound to another thread later.
TEST_F(Loops, AReactiveThatIsNeverStartedConsumesThroughTheHook)
{
    class Sink : public OMReactive, public IOxfReactive, public IOxfEventSender {
    public:
        using OMReactive::OMReactive;
        OMTakeResult consumeEvent(OMEvent& ev) override
        {
            log.add(std::string(OMThread::current() ? OMThread::current()->getName() : "none") + " "
                + std::to_string(static_cast<Ev&>(ev).value));
            return OMTakeResult::Consumed;
        }
        Log log;
    };
    OMThread a("A"), b("B");
    a.start();
    b.start();
    Sink sink(&a);
    sink.gen(new Ev(1));
    settle();
    sink.setThread(&b);
    sink.gen(new Ev(2));
    settle();
    EXPECT_FALSE(sink.isBehaviorStarted());
    EXPECT_EQ(sink.log.get(), (std::vector<std::string> { "A 1", "B 2" }));
}

// The idle hook runs on a thread once its queue is empty, and what it does
// is still part of the thread's busy time: settle waits for it.
TEST_F(Loops, TheIdleHookRunsWhenTheQueueIsEmptyAndSettleWaitsForIt)
{
    static FnChart* target = nullptr;
    static OMThread* watched = nullptr;
    static std::atomic<int> calls { 0 };
    calls = 0;
    OMThread t("T");
    FnChart r(&t), other(&t);
    Log log;
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        log.add("event " + std::to_string(static_cast<Ev&>(ev).value));
        return OMTakeResult::Consumed;
    };
    other.onEvent = [&](FnChart&, OMEvent& ev) {
        log.add("from the hook " + std::to_string(static_cast<Ev&>(ev).value));
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    other.startBehavior();
    target = &other;
    watched = &t;
    OXF::setIdleHook([] {
        if (OMThread::current() != watched)
            return; // every framework thread calls it
        // The first time only: a hook that posted every time would never let the thread rest.
        if (calls++ == 0)
            target->gen(new Ev(1));
    });
    r.gen(new Ev(1));
    r.gen(new Ev(2));
    t.start();
    settle();
    EXPECT_EQ(log.get(), (std::vector<std::string> { "event 1", "event 2", "from the hook 1" }));
    EXPECT_GE(calls.load(), 2);
    OXF::setIdleHook(nullptr);
}

TEST_F(Loops, ThreadPrioritiesAreTheRecordedWin32ValuesAndOthersAreRefused)
{
    OMThread t("T", 1);
    EXPECT_EQ(t.getPriority(), 1);
    for (int p : { -15, -2, -1, 0, 1, 2, 15 }) {
        EXPECT_TRUE(t.setPriority(p)) << p;
        EXPECT_EQ(t.getPriority(), p);
    }
    for (int p : { 4, 5, 3, -3 })
        EXPECT_FALSE(t.setPriority(p)) << p;
    EXPECT_EQ(t.getPriority(), 15);
    t.start();
    settle();
    EXPECT_NE(t.getOsThreadId(), 0u);
    EXPECT_TRUE(t.setPriority(0));
}

} // namespace

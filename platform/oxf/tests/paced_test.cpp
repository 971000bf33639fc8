// Timer-paced parking on the real clock: a thread whose next work is a
// timeout parks until just after that tick and wakes by itself, so the tick
// queues without waking it. Its timeouts keep their order, and a post from
// elsewhere still wakes it at once.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "oxf/OXF.h"
#include "platform/os/Clock.h"
#include "support.h"

using namespace std::chrono_literals;
using oxftest::Ev;
using oxftest::FnChart;

namespace {

// What a thread handled, for the test's thread to wait on. The guards are
// far beyond what a pass takes: they only end a test that went wrong.
class Seen {
public:
    void add(std::string what)
    {
        std::lock_guard lk(mMu);
        mV.push_back(std::move(what));
        mCv.notify_all();
    }
    bool waitFor(std::size_t n, std::chrono::milliseconds guard = 5s)
    {
        std::unique_lock lk(mMu);
        return mCv.wait_for(lk, guard, [&] { return mV.size() >= n; });
    }
    std::vector<std::string> get()
    {
        std::lock_guard lk(mMu);
        return mV;
    }

private:
    std::mutex mMu;
    std::condition_variable mCv;
    std::vector<std::string> mV;
};

class PacedParking : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OXF::initialize(10, 100, true));
        ASSERT_FALSE(platform::os::Clock::isVirtual());
        OXF::start(true);
        thread.start();
    }
    // The thread ends before the charts on it go.
    void TearDown() override
    {
        thread.stop();
        OXF::cleanup();
    }
    Seen seen;
    OMThread thread { "Paced" };
    FnChart a { &thread };
    FnChart b { &thread };
};

TEST_F(PacedParking, TimeoutsDueAtOneTickArriveInSchedulingOrder)
{
    OMTimeoutHandle ha, hb, hlater;
    b.onEvent = [&](FnChart&, OMEvent& ev) {
        seen.add(isTimeoutFor(ev, hb) ? "b" : isTimeoutFor(ev, hlater) ? "later" : "?");
        return OMTakeResult::Consumed;
    };
    // Scheduled on the thread itself, so that all three are pending before
    // it parks for the first of them.
    a.onEvent = [&](FnChart&, OMEvent& ev) {
        if (ev.getId() == Ev::kId) {
            hlater = b.scheduleTimeout(60);
            ha = a.scheduleTimeout(30);
            hb = b.scheduleTimeout(30);
        } else {
            seen.add(isTimeoutFor(ev, ha) ? "a" : "?");
        }
        return OMTakeResult::Consumed;
    };
    a.startBehavior();
    b.startBehavior();
    ASSERT_TRUE(a.gen(new Ev));
    ASSERT_TRUE(seen.waitFor(3));
    EXPECT_EQ(seen.get(), (std::vector<std::string> { "a", "b", "later" }));
}

TEST_F(PacedParking, APostFromAnotherThreadWakesAThreadParkedForALaterTick)
{
    FnChart& r = a;
    r.onEvent = [&](FnChart&, OMEvent& ev) {
        seen.add(ev.getId() == OMTimeoutEventId ? "timeout" : "post");
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    // The thread parks until the tick of a timeout a minute away; the post
    // must not wait for it.
    ASSERT_TRUE(r.scheduleTimeout(60000));
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(r.gen(new Ev(1)));
    ASSERT_TRUE(seen.waitFor(1));
    EXPECT_EQ(seen.get(), std::vector<std::string> { "post" });
}

TEST_F(PacedParking, ATickThatFindsTheThreadParkedForItLeavesItToWakeByItself)
{
    // A cyclic timeout of two ticks: every wake-up is for a tick, and each
    // one is taken, none lost between the tick's post and the own wake-up.
    FnChart& r = a;
    r.onEntry = [](FnChart& self) { self.scheduleTimeout(20); };
    r.onEvent = [&](FnChart& self, OMEvent& ev) {
        if (ev.getId() != OMTimeoutEventId)
            return OMTakeResult::NotConsumed;
        seen.add("timeout");
        self.scheduleTimeout(20);
        return OMTakeResult::Consumed;
    };
    r.startBehavior();
    ASSERT_TRUE(seen.waitFor(10));
}

} // namespace

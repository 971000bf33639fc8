// The tick on the virtual clock: it runs only while a timeout is pending or
// the tick is held, and a pause never moves a timeout off its tick.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <tuple>
#include <vector>

#include "OMTimerManager.h"
#include "oxf/IOxfTickTimerFactory.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OXFTest.h"
#include "platform/os/Activity.h"
#include "platform/os/Clock.h"
#include "platform/os/TimerService.h"
#include "support.h"

using namespace std::chrono_literals;
using oxf::test::advance;
using oxf::test::settle;
using oxftest::FnChart;

namespace {

OMTimerManager& manager() { return *OMTimerManager::instance(); }

// Whether the timer service has a deadline at all: a paused tick has none.
bool tickDue() { return platform::os::TimerService::nextVirtualDeadlineUs() != platform::os::kNoDeadline; }

// A chart on its own thread that notes the virtual time each timeout arrives at.
struct Stamped {
    OMThread thread { "T" };
    FnChart chart { &thread };
    std::mutex mu;
    std::vector<long long> arrivedMs;

    Stamped()
    {
        thread.start();
        chart.onEvent = [this](FnChart&, OMEvent& ev) {
            if (ev.getId() != OMTimeoutEventId)
                return OMTakeResult::NotConsumed;
            std::lock_guard lk(mu);
            arrivedMs.push_back(oxf::test::now().count());
            return OMTakeResult::Consumed;
        };
        chart.startBehavior();
    }
    std::vector<long long> arrived()
    {
        std::lock_guard lk(mu);
        return arrivedMs;
    }
};

using IdleTick = oxf::test::Fixture;

TEST_F(IdleTick, RunsOnlyWhileATimeoutIsPending)
{
    Stamped s;
    settle();
    EXPECT_FALSE(tickDue());
    advance(1000ms);
    EXPECT_EQ(manager().tickCount(), 0u);

    ASSERT_TRUE(s.chart.scheduleTimeout(30));
    EXPECT_TRUE(tickDue());
    advance(30ms);
    EXPECT_EQ(s.arrived(), (std::vector<long long> { 1030 }));
    EXPECT_EQ(manager().tickCount(), 3u);
    EXPECT_FALSE(tickDue()) << "the tick that fired the last timeout pauses";
    advance(1000ms);
    EXPECT_EQ(manager().tickCount(), 3u);

    // Cancelled: the next tick finds nothing left and pauses.
    OMTimeoutHandle h = s.chart.scheduleTimeout(50); // at 2030
    advance(20ms);
    s.chart.cancelTimeout(h);
    advance(100ms);
    EXPECT_EQ(manager().tickCount(), 6u); // 2040, 2050 and the one at 2060 that paused
    EXPECT_FALSE(tickDue());
    EXPECT_EQ(s.arrived().size(), 1u);
}

// ---- arming after a pause, against a tick that never pauses

// A factory that keeps the default (the tick never pauses): the tick as it
// always ran, which the paused one must match tick for tick.
struct AlwaysRunning : IOxfTickTimerFactory {
    OMOSTimer* createTickTimer(unsigned tickMs, OMTickCallback cb, void* arg) override
    {
        return OMOSFactory::instance()->createTickTimer(tickMs, cb, arg);
    }
    OMOSTimer* createRealTimeTimer(OMTickCallback, void*) override { return nullptr; }
};

struct ArmCase {
    int firstMs; // a timeout armed at 0 and fired before (0: none)
    int armAtMs; // when the timeout under test is armed
    unsigned delayMs;
    long long firesAtMs;
};

void PrintTo(const ArmCase& c, std::ostream* os)
{
    *os << "first " << c.firstMs << " ms, armed at " << c.armAtMs << " ms for " << c.delayMs << " ms: fires at "
        << c.firesAtMs;
}

enum class Tick { Pausing, NeverPausing };

void PrintTo(Tick t, std::ostream* os) { *os << (t == Tick::Pausing ? "pausing tick" : "never pausing tick"); }

class ArmedAfterAPause : public oxf::test::Fixture, public ::testing::WithParamInterface<std::tuple<Tick, ArmCase>> {
protected:
    void SetUp() override
    {
        OXF::resetTickTimerFactory();
        if (std::get<0>(GetParam()) == Tick::NeverPausing)
            OXF::setTickTimerFactory(&mAlways);
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        OXF::resetTickTimerFactory();
    }
    AlwaysRunning mAlways;
};

TEST_P(ArmedAfterAPause, FiresAtTheSameTickAsWithATickThatNeverPauses)
{
    const auto [tick, c] = GetParam();
    Stamped s;
    settle();
    if (c.firstMs > 0) {
        ASSERT_TRUE(s.chart.scheduleTimeout(static_cast<unsigned>(c.firstMs)));
        advance(std::chrono::milliseconds(c.firstMs));
        ASSERT_EQ(s.arrived().size(), 1u);
    }
    advance(std::chrono::milliseconds(c.armAtMs) - oxf::test::now());
    EXPECT_EQ(tickDue(), tick == Tick::NeverPausing);
    ASSERT_TRUE(s.chart.scheduleTimeout(c.delayMs));
    advance(std::chrono::milliseconds(c.delayMs + 100));
    const auto arrived = s.arrived();
    ASSERT_EQ(arrived.size(), c.firstMs > 0 ? 2u : 1u);
    EXPECT_EQ(arrived.back(), c.firesAtMs);
}

// Ticks at 10, 20, 30 ... from the start at 0; due at the first tick at or
// after arming + delay, never at the tick of the arming instant.
INSTANTIATE_TEST_SUITE_P(TenMsTick, ArmedAfterAPause,
    ::testing::Combine(::testing::Values(Tick::Pausing, Tick::NeverPausing),
        ::testing::Values(ArmCase { 0, 0, 0, 10 }, ArmCase { 0, 0, 11, 20 }, ArmCase { 0, 25, 0, 30 },
            ArmCase { 0, 25, 5, 30 }, ArmCase { 0, 25, 6, 40 }, ArmCase { 0, 30, 0, 40 }, ArmCase { 0, 30, 10, 40 },
            ArmCase { 0, 1003, 7, 1010 }, ArmCase { 0, 1003, 8, 1020 }, ArmCase { 0, 1000, 25, 1030 },
            ArmCase { 20, 20, 0, 30 }, ArmCase { 20, 47, 13, 60 }, ArmCase { 20, 47, 14, 70 })),
    [](const ::testing::TestParamInfo<std::tuple<Tick, ArmCase>>& info) {
        const Tick tick = std::get<0>(info.param);
        const ArmCase& c = std::get<1>(info.param);
        return std::string(tick == Tick::Pausing ? "pausing" : "neverPausing") + "_first" + std::to_string(c.firstMs)
            + "_at" + std::to_string(c.armAtMs) + "_for" + std::to_string(c.delayMs);
    });

// ---- a factory whose callback drives timers of its own

// Counts its own ticks (as the message timers would) after the framework's.
struct OnDemand : IOxfTickTimerFactory {
    OMOSTimer* createTickTimer(unsigned tickMs, OMTickCallback cb, void* arg) override
    {
        framework = cb;
        frameworkArg = arg;
        return OMOSFactory::instance()->createTickTimer(tickMs, &OnDemand::onTick, this);
    }
    OMOSTimer* createRealTimeTimer(OMTickCallback, void*) override { return nullptr; }
    bool tickOnDemand() const override { return true; }
    static void onTick(void* self)
    {
        auto* f = static_cast<OnDemand*>(self);
        f->framework(f->frameworkArg);
        std::lock_guard lk(f->mu);
        f->ticksMs.push_back(oxf::test::now().count());
    }
    std::vector<long long> ticks()
    {
        std::lock_guard lk(mu);
        return ticksMs;
    }
    OMTickCallback framework = nullptr;
    void* frameworkArg = nullptr;
    std::mutex mu;
    std::vector<long long> ticksMs;
};

class HeldTick : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        OXF::resetTickTimerFactory();
        OXF::setTickTimerFactory(&mFactory);
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        OXF::resetTickTimerFactory();
    }
    OnDemand mFactory;
};

TEST_F(HeldTick, RunsOnTheGridWhileHeldAndPausesAtTheTickAfterTheRelease)
{
    Stamped s;
    advance(100ms);
    EXPECT_TRUE(mFactory.ticks().empty());
    advance(5ms);
    OXF::holdTick();
    advance(30ms); // to 135
    EXPECT_EQ(mFactory.ticks(), (std::vector<long long> { 110, 120, 130 }));
    OXF::releaseTick();
    advance(100ms);
    EXPECT_EQ(mFactory.ticks().size(), 4u); // 140 found nothing held: paused
    EXPECT_FALSE(tickDue());

    // The framework's own timeouts still run it, on the same grid.
    ASSERT_TRUE(s.chart.scheduleTimeout(15)); // at 235
    advance(100ms);
    EXPECT_EQ(s.arrived(), (std::vector<long long> { 250 }));
    EXPECT_EQ(mFactory.ticks(), (std::vector<long long> { 110, 120, 130, 140, 240, 250 }));
}

TEST_F(HeldTick, AHoldTakenBeforeInitialisationCounts)
{
    OXF::cleanup();
    OXF::holdTick();
    ASSERT_TRUE(OXF::initialize(10, 100, false));
    OXF::start(true);
    advance(20ms);
    OXF::releaseTick();
    advance(100ms);
    EXPECT_EQ(mFactory.ticks(), (std::vector<long long> { 10, 20, 30 }));
}

// ---- the timer itself

// The call that paused the timer has no entry left in the timer service, so
// only the timer's own count of its calls makes the destructor wait for it.
TEST(PausingTickTimer, DestroyedWhileThePausingCallRunsWaitsForIt)
{
    platform::os::Clock::useVirtual(true);
    struct Ctx {
        OMOSTimer* timer = nullptr;
        std::unique_ptr<OMOSEventFlag> inside { OMOSFactory::instance()->createEventFlag() };
        std::unique_ptr<OMOSEventFlag> go { OMOSFactory::instance()->createEventFlag() };
        std::atomic<bool> ended { false };
    } ctx;
    ctx.timer = OMOSFactory::instance()->createTickTimer(
        10,
        [](void* p) {
            auto* c = static_cast<Ctx*>(p);
            c->timer->suspend();
            c->inside->signal();
            c->go->wait();
            c->ended = true;
        },
        &ctx);
    ASSERT_NE(ctx.timer, nullptr);
    std::thread ticking([] { platform::os::Clock::advance(10'000); });
    ctx.inside->wait();
    std::atomic<bool> deleting { false };
    std::atomic<bool> endedFirst { false };
    std::thread destroying([&] {
        deleting = true;
        delete ctx.timer;
        endedFirst = ctx.ended.load();
    });
    while (!deleting.load())
        std::this_thread::yield();
    ctx.go->signal();
    destroying.join();
    ticking.join();
    EXPECT_TRUE(endedFirst.load());
    platform::os::Clock::useVirtual(false);
}

} // namespace

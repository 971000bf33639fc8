/*
 * Runs the framework on virtual time for tests, alternating between letting its threads go quiet
 * and moving the clock. A wait that fails becomes a failure of the running test, so callers need
 * not check for it. The fixture brings the framework up and down around a test and gathers
 * assertion texts in one mutex-guarded list, which framework threads may fill while the test
 * thread reads it.
 */
#include "oxf/OXFTest.h"

#include <mutex>
#include <thread>

#include "../../src/OMTimerManager.h"
#include "platform/os/Activity.h"
#include "platform/os/Clock.h"

namespace oxf::test {
namespace {

    struct Recorded {
        std::mutex mu;
        std::vector<std::string> assertions;
    };

    Recorded& recorded()
    {
        static Recorded r;
        return r;
    }

    void recordAssertion(const char*, int, const char* text)
    {
        std::lock_guard lk(recorded().mu);
        recorded().assertions.emplace_back(text);
    }

} // namespace

bool settle(std::chrono::milliseconds realGuard)
{
    if (platform::os::Activity::settle(realGuard))
        return true;
    ADD_FAILURE() << platform::os::Activity::lastSettleFailure();
    return false;
}

void advance(std::chrono::milliseconds virtualTime)
{
    if (!platform::os::Clock::isVirtual()) {
        ADD_FAILURE() << "advance needs the virtual clock (OXF::initialize(..., false))";
        return;
    }
    // The clock counts in µs: 20 ms is passed as 20000.
    if (!platform::os::Clock::advance(virtualTime.count() * 1000))
        ADD_FAILURE() << platform::os::Activity::lastSettleFailure();
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds maxVirtual)
{
    const auto step = std::chrono::milliseconds(OXF::tickMs());
    const auto end = now() + maxVirtual;
    for (;;) {
        // Settling first means done() reads state that no framework thread is changing. It is
        // asked before the deadline check, so a condition met exactly at the end still counts.
        if (!settle())
            return false;
        if (done())
            return true;
        if (now() >= end)
            return false;
        // The last step is cut to what remains: with a 10 ms tick, a maxVirtual of 25 ms is walked
        // as 10, 10 and 5.
        advance(std::min(step, end - now()));
    }
}

bool pumpUntil(const std::function<bool()>& step, std::chrono::milliseconds realGuard)
{
    const auto end = std::chrono::steady_clock::now() + realGuard;
    while (!step()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::chrono::milliseconds now() { return std::chrono::milliseconds(platform::os::Clock::nowUs() / 1000); }

void setTimeoutLimit(std::size_t limit)
{
    if (OMTimerManager* tm = OMTimerManager::instance())
        tm->setHardLimit(limit);
}

void Fixture::SetUp()
{
    {
        std::lock_guard lk(recorded().mu);
        recorded().assertions.clear();
    }
    // Set before initialize, so assertions raised during start-up are recorded as well.
    oxf::setAssertionHook(&recordAssertion);
    ASSERT_TRUE(OXF::initialize(10, 100, false));
    OXF::start(true);
}

void Fixture::TearDown()
{
    // The hook stays in place during clean-up, so an assertion raised while the threads end still
    // fails the test.
    OXF::cleanup();
    oxf::setAssertionHook(nullptr);
    std::lock_guard lk(recorded().mu);
    for (const auto& a : recorded().assertions)
        ADD_FAILURE() << "framework assertion: " << a;
    recorded().assertions.clear();
}

std::vector<std::string> Fixture::takeAssertions()
{
    std::lock_guard lk(recorded().mu);
    std::vector<std::string> out;
    out.swap(recorded().assertions);
    return out;
}

} // namespace oxf::test

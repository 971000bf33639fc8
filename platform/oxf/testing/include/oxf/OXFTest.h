#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "oxf/OMExternalWait.h"
#include "oxf/OXF.h"

// The deterministic test mode of the framework: a virtual clock that moves
// only when the test advances it, and quiescence between its steps.
namespace oxf::test {

// Waits (in real time, at most realGuard) until no thread of the framework
// or the layers is busy. On expiry it fails the test, naming the busy threads.
// The guard is for a hang only: a whole-screen step on a busy machine under
// the thread sanitizer takes well over half a minute.
bool settle(std::chrono::milliseconds realGuard = std::chrono::minutes(2));

// Moves the virtual clock on, instant by instant: settle, move to the next
// tick or timed-wait deadline, run the tick chain, release the timed waiters,
// settle again.
void advance(std::chrono::milliseconds virtualTime);

// Advances tick by tick until done() holds (checked after each settle);
// false when maxVirtual passed first.
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds maxVirtual);

std::chrono::milliseconds now();

// For a test that pumps a framework thread itself and so cannot settle while
// it waits for another thread: runs step() until it answers true, pausing a
// real millisecond between calls; false when realGuard passed first.
bool pumpUntil(const std::function<bool()>& step, std::chrono::milliseconds realGuard);

// Refusal of scheduleTimeout beyond limit pending timeouts (0: no limit).
void setTimeoutLimit(std::size_t limit);

// initialize(10, 100, false) and start(true) per test; cleanup in TearDown.
// Framework assertions are recorded; any that the test did not take with
// takeAssertions() fails it.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<std::string> takeAssertions();
};

} // namespace oxf::test

/*
 * Supplies the PC's clock, index ring, counter and heap usage services. The constructor hands
 * static functions to the base class, which callers then reach without the manager object, so what
 * they share sits in file-level state: the counter frequency, the start counter and one recursive
 * lock. The constructor must fill the clock values before times since the start mean anything.
 * Ring steps and 16-bit counts go through the lock, while 32-bit counters are atomic by
 * themselves.
 */
#include "frame/osswin32/cosservicemgr.h"

#include <mutex>

#include "frame/ossi/ossiassert.h"
#include "frame/osswin32/cheapaccount.h"
#include "platform/os/Thread.h"
#include "platform/os/Time.h"

namespace OSSWin32 {

namespace {

    constexpr std::int64_t kUsPerSecond = 1000000;

    // Fixed at the manager's construction; read by the clock functions without a lock.
    constinit std::atomic<std::uint64_t> gFrequency { platform::os::kHighResFrequency };
    constinit std::atomic<std::uint64_t> gStartCounter { 0 };

    // The one process lock of the ring steps and the 16-bit counts. It lives as
    // long as the process: the installed functions outlive the manager, and
    // pools give blocks back while static objects are destroyed.
    std::recursive_mutex& processLock()
    {
        static auto* lock = new std::recursive_mutex;
        return *lock;
    }

    // Rounds down to whole microseconds. At a frequency of 10000000, a value of 25000000 gives 2 *
    // 1000000 for the whole seconds plus 5000000 * 1000000 / 10000000 = 500000 for the rest, so
    // 2500000. The frequency must not be zero, which the constructor ensures.
    std::uint64_t counterToUs(std::uint64_t value)
    {
        const std::uint64_t frequency = gFrequency.load(std::memory_order_relaxed);
        // whole seconds and the rest apart, so that no product can overflow
        return value / frequency * kUsPerSecond + value % frequency * kUsPerSecond / frequency;
    }

} // namespace

// The order of the arguments decides which service each function becomes. The null at the end is
// the lock hook, which is optional. Each new manager sets the start counter again, so
// getTimeSinceStart counts from the latest construction. The lock is touched here so that it
// exists before the first ring step.
COSServiceMGR::COSServiceMGR()
    : IOSServiceMGR(&COSServiceMGR::readHighResCounter, &COSServiceMGR::getCounterDifferenceUs,
        &COSServiceMGR::getTimeDifference, &COSServiceMGR::getTimeSinceStart, &COSServiceMGR::pushIndex,
        &COSServiceMGR::popIndex, &COSServiceMGR::atomicIncrement, &COSServiceMGR::atomicDecrement,
        &COSServiceMGR::incrementCount16, &COSServiceMGR::decrementCount16, &COSServiceMGR::spareHook,
        &COSServiceMGR::spareHook, nullptr)
{
    const std::uint64_t frequency = platform::os::highResFrequency();
    // A reported frequency of zero would make counterToUs divide by zero, so the platform's
    // constant takes its place.
    gFrequency.store(frequency != 0 ? frequency : platform::os::kHighResFrequency);
    gStartCounter.store(platform::os::highResCounter());
    (void)processLock();
}

COSServiceMGR::~COSServiceMGR() = default;

const char* COSServiceMGR::getName() const { return "???"; }

// The size is a constant; only the used part moves, and it covers what the global account saw
// above its baseline, not all memory in use.
void COSServiceMGR::getHeapUsage(std::uint32_t& heapSize, std::uint32_t& used)
{
    heapSize = kHeapSize;
    used = CHeapAccount::global().getUsedAboveBaseline();
}

void COSServiceMGR::getHeapUsageOfSystem(std::uint32_t& heapSize, std::uint32_t& used) { getHeapUsage(heapSize, used); }

std::string COSServiceMGR::getOSVersionText() { return platform::os::osVersionText(); }

std::uint32_t COSServiceMGR::spareQuery1(std::uint32_t) { return 0; }

std::uint32_t COSServiceMGR::spareQuery2(std::uint32_t) { return 0; }

void COSServiceMGR::spareOperation(std::uint32_t, std::uint32_t) {}

void COSServiceMGR::setAbortHook(OSSI::AbortHook hook) { OSSI::installAbortHook(hook); }

void COSServiceMGR::setSecondHook(OSSI::AbortHook) {}

void COSServiceMGR::setThreadName(std::uint32_t osThreadId, const char* name)
{
    // Only debuggers and the OS's thread lists see it; a thread that has
    // ended meanwhile is no error.
    (void)platform::os::setThreadName(osThreadId, name != nullptr ? name : "");
}

OMProtected& COSServiceMGR::getGuard() { return mGuard; }

void COSServiceMGR::readHighResCounter(std::uint64_t& value) { value = platform::os::highResCounter(); }

// Each value is converted before the subtraction, and the unsigned difference turns negative in
// the cast when later precedes earlier. The result holds differences below 2^31 microseconds,
// about 35 minutes.
std::int32_t COSServiceMGR::getCounterDifferenceUs(std::uint64_t earlier, std::uint64_t later)
{
    return static_cast<std::int32_t>(counterToUs(later) - counterToUs(earlier));
}

// Widened to 64 bits before subtracting, so seconds far apart do not overflow. Division and
// remainder both cut toward zero, so the two parts never have opposite signs: -2500000 becomes -2
// seconds and -500000 microseconds.
void COSServiceMGR::getTimeDifference(const OSSI::CTimeStamp& from, const OSSI::CTimeStamp& to, OSSI::CTimeStamp& out)
{
    const std::int64_t total
        = (std::int64_t { to.seconds } - from.seconds) * kUsPerSecond + std::int64_t { to.us } - from.us;
    out.seconds = static_cast<std::int32_t>(total / kUsPerSecond);
    out.us = static_cast<std::int32_t>(total % kUsPerSecond);
}

void COSServiceMGR::getTimeSinceStart(OSSI::CTimeStamp& out)
{
    const std::uint64_t elapsed = platform::os::highResCounter() - gStartCounter.load(std::memory_order_relaxed);
    const std::uint64_t us = counterToUs(elapsed);
    out.seconds = static_cast<std::int32_t>(us / kUsPerSecond);
    out.us = static_cast<std::int32_t>(us % kUsPerSecond);
}

// Stores at the write position, then moves it on, back to 0 after the last slot. Equal positions
// mean empty to popIndex, so a ring can hold ringSize - 1 indexes. False means either a position
// out of range, with nothing stored, or that the index was stored and write has caught up with
// read.
bool COSServiceMGR::pushIndex(std::uint16_t* ring, std::atomic<std::uint16_t>& write,
    const std::atomic<std::uint16_t>& read, std::uint16_t index, std::uint16_t ringSize)
{
    std::lock_guard<std::recursive_mutex> lock(processLock());
    std::uint16_t position = write.load(std::memory_order_relaxed);
    ZEL_ASSERT(position < ringSize);
    if (position >= ringSize)
        return false;
    ring[position] = index;
    position = static_cast<std::uint16_t>(position + 1 == ringSize ? 0 : position + 1);
    // Relaxed order is enough here because the lock already orders the ring steps among
    // themselves.
    write.store(position, std::memory_order_relaxed);
    return position != read.load(std::memory_order_relaxed);
}

// kNoIndex answers both an empty ring and a read position out of range; in neither case does the
// position move. The slot keeps its old value after a pop.
std::uint16_t COSServiceMGR::popIndex(const std::uint16_t* ring, std::atomic<std::uint16_t>& read,
    const std::atomic<std::uint16_t>& write, std::uint16_t ringSize)
{
    std::lock_guard<std::recursive_mutex> lock(processLock());
    std::uint16_t position = read.load(std::memory_order_relaxed);
    ZEL_ASSERT(position < ringSize);
    if (position >= ringSize)
        return OSSI::kNoIndex;
    if (position == write.load(std::memory_order_relaxed))
        return OSSI::kNoIndex;
    const std::uint16_t index = ring[position];
    read.store(static_cast<std::uint16_t>(position + 1 == ringSize ? 0 : position + 1), std::memory_order_relaxed);
    return index;
}

// fetch_add returns the value before the addition, so one is added to answer the new value.
std::int32_t COSServiceMGR::atomicIncrement(std::atomic<std::int32_t>& counter)
{
    return counter.fetch_add(1, std::memory_order_acq_rel) + 1;
}

// Acquire and release together let the thread that reaches zero see what others wrote before their
// own decrements.
std::int32_t COSServiceMGR::atomicDecrement(std::atomic<std::int32_t>& counter)
{
    return counter.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

// The counter is a plain integer, so it is protected only against changes that also go through
// this pair. It wraps from 0xFFFF to 0.
std::uint16_t COSServiceMGR::incrementCount16(std::uint16_t& counter)
{
    std::lock_guard<std::recursive_mutex> lock(processLock());
    return ++counter;
}

std::uint16_t COSServiceMGR::decrementCount16(std::uint16_t& counter)
{
    std::lock_guard<std::recursive_mutex> lock(processLock());
    return --counter;
}

void COSServiceMGR::spareHook() {}

} // namespace OSSWin32

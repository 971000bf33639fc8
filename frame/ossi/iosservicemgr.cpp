/*
 * Keeps a process-wide table of function pointers that constructing a manager fills, along with
 * one manager pointer and one abort hook, each in an atomic. The free accessors fetch their slot
 * through a common helper that asserts when it is empty, then call the function or fall back,
 * because an assertion returns to its caller. They do not go through the manager pointer, so they
 * work as soon as a manager has been constructed, even before setInstance stores it. The heap
 * checks do need the manager and treat its absence as no known budget.
 */
#include "frame/ossi/iosservicemgr.h"

#include "frame/ossi/ossiassert.h"
#include "oxf/OMReactive.h"
#include "platform/os/Thread.h"

namespace OSSI {

namespace {

    // The installed functions, process-wide. Atomic because any thread may call
    // an accessor while the start-up routine installs them.
    struct CInstalled {
        std::atomic<ReadHighResCounterFn> readHighResCounter { nullptr };
        std::atomic<GetCounterDifferenceUsFn> getCounterDifferenceUs { nullptr };
        std::atomic<GetTimeDifferenceFn> getTimeDifference { nullptr };
        std::atomic<GetTimeSinceStartFn> getTimeSinceStart { nullptr };
        std::atomic<PushIndexFn> pushIndex { nullptr };
        std::atomic<PopIndexFn> popIndex { nullptr };
        std::atomic<AtomicIncrementFn> atomicIncrement { nullptr };
        std::atomic<AtomicDecrementFn> atomicDecrement { nullptr };
        std::atomic<IncrementCount16Fn> incrementCount16 { nullptr };
        std::atomic<DecrementCount16Fn> decrementCount16 { nullptr };
        std::atomic<SpareHookFn> spareHook1 { nullptr };
        std::atomic<SpareHookFn> spareHook2 { nullptr };
        std::atomic<LockHookFn> lockHook { nullptr };
    };

    // Constant initialisation makes these null before dynamic initialisers run, so a value stored
    // by a static constructor elsewhere is not overwritten later.
    constinit CInstalled gInstalled;
    constinit std::atomic<IOSServiceMGR*> gInstance { nullptr };
    constinit std::atomic<AbortHook> gAbortHook { nullptr };

    // A missing service is reported at the line its callers know it by.
    constexpr const char* kSource = "iosservicemgr";

    // Can return null, since the assertion comes back, so callers test the result. The acquire
    // load pairs with the release stores in the constructor. Source and line are passed in so that
    // the report names the accessor and not this helper.
    template <class Fn> Fn installed(const char* source, std::int32_t line, const std::atomic<Fn>& slot)
    {
        Fn fn = slot.load(std::memory_order_acquire);
        ZEL_ASSERT_AT(source, line, fn != nullptr);
        return fn;
    }

} // namespace

IOSServiceMGR::IOSServiceMGR(ReadHighResCounterFn readHighResCounter, GetCounterDifferenceUsFn getCounterDifferenceUs,
    GetTimeDifferenceFn getTimeDifference, GetTimeSinceStartFn getTimeSinceStart, PushIndexFn pushIndex,
    PopIndexFn popIndex, AtomicIncrementFn atomicIncrement, AtomicDecrementFn atomicDecrement,
    IncrementCount16Fn incrementCount16, DecrementCount16Fn decrementCount16, SpareHookFn spareHook1,
    SpareHookFn spareHook2, LockHookFn lockHook)
{
    // The slots are published one by one, so a thread reading meanwhile may find some filled and
    // others still empty. Constructing another manager overwrites them all, with nulls too.
    gInstalled.readHighResCounter.store(readHighResCounter, std::memory_order_release);
    gInstalled.getCounterDifferenceUs.store(getCounterDifferenceUs, std::memory_order_release);
    gInstalled.getTimeDifference.store(getTimeDifference, std::memory_order_release);
    gInstalled.getTimeSinceStart.store(getTimeSinceStart, std::memory_order_release);
    gInstalled.pushIndex.store(pushIndex, std::memory_order_release);
    gInstalled.popIndex.store(popIndex, std::memory_order_release);
    gInstalled.atomicIncrement.store(atomicIncrement, std::memory_order_release);
    gInstalled.atomicDecrement.store(atomicDecrement, std::memory_order_release);
    gInstalled.incrementCount16.store(incrementCount16, std::memory_order_release);
    gInstalled.decrementCount16.store(decrementCount16, std::memory_order_release);
    gInstalled.spareHook1.store(spareHook1, std::memory_order_release);
    gInstalled.spareHook2.store(spareHook2, std::memory_order_release);
    gInstalled.lockHook.store(lockHook, std::memory_order_release);
}

IOSServiceMGR::~IOSServiceMGR() = default;

// Whole units only, the remainder is dropped: with a heap of 1000, 400 used and a unit of 250 the
// answer is 2.
std::uint32_t IOSServiceMGR::getFreeHeap(std::uint32_t unit)
{
    if (unit == 0)
        return 0;
    // The zeros matter: the base getHeapUsage writes nothing, and 0 used of 0 then gives 0 below.
    std::uint32_t heapSize = 0;
    std::uint32_t used = 0;
    getHeapUsage(heapSize, used);
    // The figures are unsigned, so subtracting a larger use would wrap to a huge amount of free
    // heap.
    if (used >= heapSize)
        return 0;
    return (heapSize - used) / unit;
}

// Leaves both arguments as they were, so callers set them before the call.
void IOSServiceMGR::getHeapUsage(std::uint32_t&, std::uint32_t&) {}

bool heapCanGive(std::uint64_t bytes, std::uint32_t heapSize, std::uint32_t used)
{
    if (heapSize == 0)
        return true;
    const std::uint64_t reserve = heapSize / kHeapReserveDivisor;
    // Summed in 64 bits so that used plus reserve cannot wrap. With a heap of 1000 the reserve is
    // 100: 850 used leaves 50 to give, 900 or more leaves 0, and then only a request for 0 bytes
    // passes.
    const std::uint64_t spare = std::uint64_t { heapSize } > std::uint64_t { used } + reserve
        ? std::uint64_t { heapSize } - used - reserve
        : 0;
    return bytes <= spare;
}

bool heapCanGive(std::uint64_t bytes)
{
    std::uint32_t heapSize = 0;
    std::uint32_t used = 0;
    // Asked first because getInstance asserts when no manager is stored. The figures then stay 0,
    // which the other overload answers with true.
    if (hasInstance())
        getInstance()->getHeapUsage(heapSize, used);
    return heapCanGive(bytes, heapSize, used);
}

void IOSServiceMGR::spareOperation(std::uint32_t, std::uint32_t) {}

// Does not touch gAbortHook: runAbortHook finds only what installAbortHook stored.
void IOSServiceMGR::setAbortHook(AbortHook) {}

void IOSServiceMGR::setSecondHook(AbortHook) {}

void setInstance(IOSServiceMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    // Tested again because the assertion above returns.
    if (manager == nullptr)
        return;
    // The exchange succeeds only while the slot is null. A second manager, or the same one again,
    // leaves the first in place, and the rejected one is not deleted here.
    IOSServiceMGR* expected = nullptr;
    const bool stored = gInstance.compare_exchange_strong(expected, manager);
    ZEL_ASSERT(stored);
}

IOSServiceMGR* getInstance()
{
    IOSServiceMGR* manager = gInstance.load(std::memory_order_acquire);
    ZEL_ASSERT(manager != nullptr);
    return manager;
}

bool hasInstance() { return gInstance.load(std::memory_order_acquire) != nullptr; }

// The slot is emptied before the destructor runs, so hasInstance is already false during it. Of
// two callers only one gets the pointer, and deleting null does nothing. Afterwards setInstance
// can store a manager again.
void deleteInstance() { delete gInstance.exchange(nullptr); }

void readHighResCounter(std::uint64_t& value)
{
    // Without a function the caller's value stays unchanged.
    if (auto fn = installed(kSource, __LINE__, gInstalled.readHighResCounter))
        fn(value);
}

std::int32_t getCounterDifferenceUs(std::uint64_t earlier, std::uint64_t later)
{
    auto fn = installed(kSource, __LINE__, gInstalled.getCounterDifferenceUs);
    return fn ? fn(earlier, later) : 0;
}

void getTimeDifference(const CTimeStamp& from, const CTimeStamp& to, CTimeStamp& out)
{
    // A fixed number, unlike __LINE__, does not shift when code above it is edited.
    if (auto fn = installed(kSource, 483, gInstalled.getTimeDifference))
        fn(from, to, out);
}

void getTimeSinceStart(CTimeStamp& out)
{
    if (auto fn = installed(kSource, 458, gInstalled.getTimeSinceStart))
        fn(out);
}

bool pushIndex(std::uint16_t* ring, std::atomic<std::uint16_t>& write, const std::atomic<std::uint16_t>& read,
    std::uint16_t index, std::uint16_t ringSize)
{
    auto fn = installed(kSource, __LINE__, gInstalled.pushIndex);
    // False tells the caller that the index was not put in the ring.
    return fn ? fn(ring, write, read, index, ringSize) : false;
}

std::uint16_t popIndex(const std::uint16_t* ring, std::atomic<std::uint16_t>& read,
    const std::atomic<std::uint16_t>& write, std::uint16_t ringSize)
{
    auto fn = installed(kSource, __LINE__, gInstalled.popIndex);
    return fn ? fn(ring, read, write, ringSize) : kNoIndex;
}

std::int32_t atomicIncrement(std::atomic<std::int32_t>& counter)
{
    // Without services the count still moves: a shared object must never be
    // freed while it is held.
    auto fn = installed(kSource, 423, gInstalled.atomicIncrement);
    // fetch_add answers the old value, so one is added to return the new count: 4 becomes 5 and 5
    // is returned.
    return fn ? fn(counter) : counter.fetch_add(1, std::memory_order_acq_rel) + 1;
}

std::int32_t atomicDecrement(std::atomic<std::int32_t>& counter)
{
    auto fn = installed(kSource, __LINE__, gInstalled.atomicDecrement);
    // Returns the new count as well, so dropping the last reference gives 0.
    return fn ? fn(counter) : counter.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

std::uint16_t incrementCount16(std::uint16_t& counter)
{
    auto fn = installed(kSource, __LINE__, gInstalled.incrementCount16);
    // Without a function the count does not move, unlike the 32-bit counters above.
    return fn ? fn(counter) : counter;
}

std::uint16_t decrementCount16(std::uint16_t& counter)
{
    auto fn = installed(kSource, __LINE__, gInstalled.decrementCount16);
    return fn ? fn(counter) : counter;
}

void runSpareHook1()
{
    if (auto fn = installed(kSource, __LINE__, gInstalled.spareHook1))
        fn();
}

void runSpareHook2()
{
    if (auto fn = installed(kSource, __LINE__, gInstalled.spareHook2))
        fn();
}

// Bypasses installed because null is a valid answer here.
LockHookFn getLockHook() { return gInstalled.lockHook.load(std::memory_order_acquire); }

void installAbortHook(AbortHook hook) { gAbortHook.store(hook, std::memory_order_release); }

std::int32_t runAbortHook(std::uint32_t programCounter)
{
    // Taken out before the call: an assertion inside the hook, or one on
    // another thread at the same time, finds it empty; a hook installed by
    // the hook itself stays armed.
    AbortHook hook = gAbortHook.exchange(nullptr, std::memory_order_acq_rel);
    if (hook == nullptr)
        return 0;
    return hook(programCounter, "XXX");
}

std::uint32_t getCurrentThreadId() { return platform::os::currentThreadId(); }

OMThread* getReactiveThread(OMReactive* chart)
{
    ZEL_ASSERT(chart != nullptr);
    return chart != nullptr ? chart->getThread() : nullptr;
}

void setReactiveThread(OMReactive* chart, OMThread* thread)
{
    ZEL_ASSERT(chart != nullptr);
    if (chart != nullptr)
        chart->setThread(thread);
}

} // namespace OSSI

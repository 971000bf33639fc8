#pragma once

// The system's narrow door to the operating system: atomic counters, the two
// atomic steps of the block pools, a clock in µs, thread names, the OS version
// text, heap-usage figures and the abort hook. One manager per process; the
// start-up routine creates it before any component and deletes it last.

#include <atomic>
#include <cstdint>
#include <string>

class OMReactive;
class OMThread;

namespace BTI {
class CScopedLock;
}

namespace OSSI {

// A point in time or a span: the µs below one second first, then the seconds.
// Spans may be negative; both words then carry the sign.
struct CTimeStamp {
    std::int32_t us = 0;
    std::int32_t seconds = 0;
};

// The installed functions, in the order the manager's constructor takes them.
using ReadHighResCounterFn = void (*)(std::uint64_t& value);
using GetCounterDifferenceUsFn = std::int32_t (*)(std::uint64_t earlier, std::uint64_t later);
using GetTimeDifferenceFn = void (*)(const CTimeStamp& from, const CTimeStamp& to, CTimeStamp& out);
using GetTimeSinceStartFn = void (*)(CTimeStamp& out);
// ringSize is the number of ring positions (block count + 1).
using PushIndexFn = bool (*)(std::uint16_t* ring, std::atomic<std::uint16_t>& write,
    const std::atomic<std::uint16_t>& read, std::uint16_t index, std::uint16_t ringSize);
using PopIndexFn = std::uint16_t (*)(const std::uint16_t* ring, std::atomic<std::uint16_t>& read,
    const std::atomic<std::uint16_t>& write, std::uint16_t ringSize);
using AtomicIncrementFn = std::int32_t (*)(std::atomic<std::int32_t>& counter);
using AtomicDecrementFn = std::int32_t (*)(std::atomic<std::int32_t>& counter);
using IncrementCount16Fn = std::uint16_t (*)(std::uint16_t& counter);
using DecrementCount16Fn = std::uint16_t (*)(std::uint16_t& counter);
using SpareHookFn = void (*)();
// Asked by CScopedLock when it locks (acquire) and unlocks; true: handled, the
// mutex is left alone.
using LockHookFn = bool (*)(BTI::CScopedLock& lock, bool acquire);

// Runs once for the first assertion after it was installed.
using AbortHook = std::int32_t (*)(std::uint32_t programCounter, const char* threadText);
// Called by the allocator while the heap use stays above the alarm threshold.
using HeapUsageCallback = void (*)(std::uint32_t heapSize, std::uint32_t usedAboveBaseline);

inline constexpr std::uint16_t kNoIndex = 0xFFFF;

class IOSServiceMGR {
public:
    // Installs the functions process-wide; they stay installed after the
    // manager is gone.
    IOSServiceMGR(ReadHighResCounterFn readHighResCounter, GetCounterDifferenceUsFn getCounterDifferenceUs,
        GetTimeDifferenceFn getTimeDifference, GetTimeSinceStartFn getTimeSinceStart, PushIndexFn pushIndex,
        PopIndexFn popIndex, AtomicIncrementFn atomicIncrement, AtomicDecrementFn atomicDecrement,
        IncrementCount16Fn incrementCount16, DecrementCount16Fn decrementCount16, SpareHookFn spareHook1,
        SpareHookFn spareHook2, LockHookFn lockHook);
    virtual ~IOSServiceMGR();

    IOSServiceMGR(const IOSServiceMGR&) = delete;
    IOSServiceMGR& operator=(const IOSServiceMGR&) = delete;

    virtual const char* getName() const = 0;
    // (heap size - used) / unit; 0 for a unit of 0.
    virtual std::uint32_t getFreeHeap(std::uint32_t unit);
    virtual void getHeapUsage(std::uint32_t& heapSize, std::uint32_t& used);
    virtual void getHeapUsageOfSystem(std::uint32_t& heapSize, std::uint32_t& used) = 0;
    virtual std::string getOSVersionText() = 0;
    virtual std::uint32_t spareQuery1(std::uint32_t arg) = 0;
    virtual std::uint32_t spareQuery2(std::uint32_t arg) = 0;
    virtual void spareOperation(std::uint32_t arg1, std::uint32_t arg2);
    // Null empties the hook.
    virtual void setAbortHook(AbortHook hook);
    virtual void setSecondHook(AbortHook hook);
    virtual void setThreadName(std::uint32_t osThreadId, const char* name) = 0;
};

// What a piece of work may take from the heap budget: the budget keeps a
// tenth of the heap free, so that the low-memory alarm stays away. A budget
// of 0 (none known) gives anything.
inline constexpr std::uint32_t kHeapReserveDivisor = 10;
bool heapCanGive(std::uint64_t bytes, std::uint32_t heapSize, std::uint32_t used);
// The same with the system's figures (none without a manager).
bool heapCanGive(std::uint64_t bytes);

// Singleton. A null manager or a second one is a fatal assertion.
void setInstance(IOSServiceMGR* manager);
inline void registerInstance(IOSServiceMGR* manager) { setInstance(manager); }
// Fatal assertion (and null) when none is stored.
IOSServiceMGR* getInstance();
bool hasInstance();
void deleteInstance();

// Accessors of the installed functions: a missing one is a fatal assertion.
void readHighResCounter(std::uint64_t& value);
std::int32_t getCounterDifferenceUs(std::uint64_t earlier, std::uint64_t later);
void getTimeDifference(const CTimeStamp& from, const CTimeStamp& to, CTimeStamp& out);
void getTimeSinceStart(CTimeStamp& out);
bool pushIndex(std::uint16_t* ring, std::atomic<std::uint16_t>& write, const std::atomic<std::uint16_t>& read,
    std::uint16_t index, std::uint16_t ringSize);
std::uint16_t popIndex(const std::uint16_t* ring, std::atomic<std::uint16_t>& read,
    const std::atomic<std::uint16_t>& write, std::uint16_t ringSize);
std::int32_t atomicIncrement(std::atomic<std::int32_t>& counter);
std::int32_t atomicDecrement(std::atomic<std::int32_t>& counter);
std::uint16_t incrementCount16(std::uint16_t& counter);
std::uint16_t decrementCount16(std::uint16_t& counter);
void runSpareHook1();
void runSpareHook2();
// Optional: null when not installed (no assertion).
LockHookFn getLockHook();

// The abort hook kept for the process. runAbortHook takes the hook out before
// it calls it with (programCounter, "XXX": a fixed thread text), so it runs at
// most once per install; it answers the hook's result, or 0 when none is
// installed.
void installAbortHook(AbortHook hook);
std::int32_t runAbortHook(std::uint32_t programCounter);

// Heap-usage callback of the global allocator (null removes it). Kept inline
// so that the allocator reaches it without linking anything else.
inline std::atomic<HeapUsageCallback> gHeapUsageCallback { nullptr };
inline void setHeapUsageCallback(HeapUsageCallback callback) { gHeapUsageCallback.store(callback); }
inline HeapUsageCallback getHeapUsageCallback() { return gHeapUsageCallback.load(std::memory_order_acquire); }

// OS id of the calling thread.
std::uint32_t getCurrentThreadId();

// Framework thread of a state-chart object, and binding one to a thread
// without starting it.
OMThread* getReactiveThread(OMReactive* chart);
void setReactiveThread(OMReactive* chart, OMThread* thread);

} // namespace OSSI

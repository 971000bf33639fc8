#include "frame/mmu/cuntypedmempool.h"

#include <cstring>
#include <new>

#include "frame/mmu/cbadalloc.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"

namespace MMU {

namespace {
constinit std::atomic<PoolLowCallback> gLowCallback{nullptr};
constinit std::atomic<PoolEmptyCallback> gEmptyCallback{nullptr};

struct CAlarm {
    bool empty = false;
    const char* name = "";
    std::int32_t freeCount = 0;
};

// The alarms of one thread. A reaction traces and raises an exception, and
// both take blocks: an alarm they raise waits here until the reaction has
// returned. A pool reports each change of its state once, so a few places
// are enough; beyond them an alarm is lost, never the pool's state.
struct CAlarmsOfThread {
    static constexpr std::size_t kWaiting = 16;
    bool reacting = false;
    std::size_t waitingCount = 0;
    CAlarm waiting[kWaiting];
};
constinit thread_local CAlarmsOfThread tAlarms;

void react(const CAlarm& alarm)
{
    if (alarm.empty) {
        if (PoolEmptyCallback cb = gEmptyCallback.load())
            cb(alarm.name, 0);
        else
            reportBadAlloc(alarm.name);
    } else if (PoolLowCallback cb = gLowCallback.load()) {
        cb(alarm.name, alarm.freeCount);
    }
}

void raiseAlarm(const CAlarm& alarm)
{
    CAlarmsOfThread& alarms = tAlarms;
    if (alarms.reacting) {
        if (alarms.waitingCount < CAlarmsOfThread::kWaiting)
            alarms.waiting[alarms.waitingCount++] = alarm;
        return;
    }
    struct CReacting {
        explicit CReacting(CAlarmsOfThread& of) : alarms(of) { alarms.reacting = true; }
        ~CReacting()
        {
            alarms.waitingCount = 0;
            alarms.reacting = false;
        }
        CAlarmsOfThread& alarms;
    } reacting(alarms);
    react(alarm);
    // a reaction may add more while the waiting ones run
    for (std::size_t i = 0; i < alarms.waitingCount; ++i)
        react(alarms.waiting[i]);
}
} // namespace

void setPoolLowCallback(PoolLowCallback callback)
{
    gLowCallback.store(callback);
}

void setPoolEmptyCallback(PoolEmptyCallback callback)
{
    gEmptyCallback.store(callback);
}

CUntypedMemPool::~CUntypedMemPool()
{
    delete[] ring_;
    ::operator delete(storage_);
}

void CUntypedMemPool::init(std::uint32_t count, std::uint32_t blockSize, const char* name)
{
    ZEL_ASSERT(storage_ == nullptr && ring_ == nullptr);
    if (storage_ != nullptr || ring_ != nullptr)
        return;
    // count + 1 ring positions must stay below the "no block" index.
    ZEL_ASSERT(count <= kMaxCount);
    if (count > kMaxCount)
        return;
    name_ = name != nullptr ? name : "";
    blockSize_ = blockSize;
    count_ = static_cast<std::uint16_t>(count);
    lowMark_ = static_cast<std::int32_t>(count) - (4 * static_cast<std::int32_t>(count)) / 5;
    lowestFree_.store(static_cast<std::int32_t>(count));
    isLow_.store(false);
    createStorage(count, blockSize);
}

void CUntypedMemPool::createStorage(std::uint32_t count, std::uint32_t blockSize)
{
    const std::size_t bytes = std::size_t{count} * blockSize;
    ring_ = new (std::nothrow) std::uint16_t[count + 1];
    storage_ = static_cast<unsigned char*>(::operator new(bytes == 0 ? 1 : bytes, std::nothrow));
    ZEL_ASSERT(ring_ != nullptr && storage_ != nullptr);
    if (ring_ == nullptr || storage_ == nullptr) {
        delete[] ring_;
        ::operator delete(storage_);
        ring_ = nullptr;
        storage_ = nullptr;
        count_ = 0;
        return;
    }
    std::memset(storage_, 0, bytes);
    ring_[0] = OSSI::kNoIndex;
    for (std::uint32_t i = 0; i < count; ++i)
        ring_[i + 1] = static_cast<std::uint16_t>(i);
    // a pool of no blocks has a ring of one position: read stays at 0
    readPos_.store(count > 0 ? 1 : 0);
    writePos_.store(0);
    freeBlocks_.store(static_cast<std::int32_t>(count));
}

void CUntypedMemPool::deinit()
{
    const bool allBack = getFreeCount() == count_;
    ZEL_ASSERT(allBack);
    // Blocks still out would later be handed back into freed storage.
    if (!allBack)
        return;
    delete[] ring_;
    ::operator delete(storage_);
    ring_ = nullptr;
    storage_ = nullptr;
    count_ = 0;
    readPos_.store(0);
    writePos_.store(0);
    freeBlocks_.store(0);
}

void* CUntypedMemPool::allocateFromHeap()
{
    // The empty alarm is raised once in the life of the pool; later requests
    // take the heap silently.
    if (!emptyReported_.exchange(true))
        raiseAlarm({true, name_, 0});
    return ::operator new(blockSize_ == 0 ? 1 : blockSize_);
}

void* CUntypedMemPool::take()
{
    // a pool that was never set up counts as empty
    if (ring_ == nullptr)
        return nullptr;
    // Taken from the count before the ring, so that the count never names a
    // block another thread is popping. Below 0 for a moment when more takers
    // come than blocks are left; the ring decides who gets one.
    const std::int32_t freeCount = freeBlocks_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    const std::uint16_t index = OSSI::popIndex(ring_, readPos_, writePos_, ringSize());
    if (index == OSSI::kNoIndex) {
        freeBlocks_.fetch_add(1, std::memory_order_acq_rel);
        return nullptr;
    }
    noteTaken(freeCount < 0 ? 0 : freeCount);
    return storage_ + std::size_t{index} * blockSize_;
}

void CUntypedMemPool::noteTaken(std::int32_t freeCount)
{
    std::int32_t lowest = lowestFree_.load(std::memory_order_relaxed);
    while (freeCount < lowest && !lowestFree_.compare_exchange_weak(lowest, freeCount, std::memory_order_relaxed)) {
    }
    // The state is stored before the reaction runs, and only the thread that
    // changed it reports: blocks the reaction takes from this pool find the
    // change reported already.
    const bool low = freeCount <= lowMark_;
    bool was = !low;
    if (isLow_.compare_exchange_strong(was, low, std::memory_order_acq_rel))
        raiseAlarm({false, name_, freeCount});
}

void* CUntypedMemPool::allocate()
{
    void* block = take();
    return block != nullptr ? block : allocateFromHeap();
}

void* CUntypedMemPool::allocateIfFree()
{
    return take();
}

void* CUntypedMemPool::allocate(std::size_t size)
{
    if (size > blockSize_)
        return ::operator new(size);
    return allocate();
}

bool CUntypedMemPool::holds(const void* block) const
{
    if (storage_ == nullptr || count_ == 0 || block == nullptr)
        return false;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto first = reinterpret_cast<std::uintptr_t>(storage_);
    const auto last = first + std::uintptr_t{count_ - 1U} * blockSize_;
    return address >= first && address <= last;
}

void CUntypedMemPool::release(void* block)
{
    if (block == nullptr)
        return;
    if (!holds(block)) {
        // a heap block of the fallback
        ::operator delete(block);
        return;
    }
    const std::size_t offset = static_cast<std::size_t>(static_cast<unsigned char*>(block) - storage_);
    ZEL_ASSERT(blockSize_ != 0 && offset % blockSize_ == 0);
    if (blockSize_ == 0 || offset % blockSize_ != 0)
        return;
    const std::size_t index = offset / blockSize_;
    ZEL_ASSERT(index != OSSI::kNoIndex && index < count_);
    if (index == OSSI::kNoIndex || index >= count_)
        return;
    releaseIndex(static_cast<std::uint16_t>(index));
}

void CUntypedMemPool::releaseIndex(std::uint16_t index)
{
    if (index == OSSI::kNoIndex)
        return;
    ZEL_ASSERT(index < count_);
    if (index >= count_)
        return;
    // More blocks back than the pool holds: refused before the ring is
    // touched, so that the pool stays usable. The count is never above the
    // ring, so a full count is a full ring.
    const bool full = freeBlocks_.load(std::memory_order_acquire) >= count_;
    ZEL_ASSERT(!full);
    if (full)
        return;
    const bool accepted = OSSI::pushIndex(ring_, writePos_, readPos_, index, ringSize());
    ZEL_ASSERT(accepted);
    // Counted once it is on the ring.
    if (accepted)
        freeBlocks_.fetch_add(1, std::memory_order_acq_rel);
}

std::uint16_t CUntypedMemPool::indexOf(const void* block) const
{
    if (!holds(block))
        return OSSI::kNoIndex;
    const std::size_t index =
        static_cast<std::size_t>(static_cast<const unsigned char*>(block) - storage_) / blockSize_;
    ZEL_ASSERT(index != OSSI::kNoIndex && index < count_);
    if (index >= count_)
        return OSSI::kNoIndex;
    return static_cast<std::uint16_t>(index);
}

void* CUntypedMemPool::blockAt(std::uint16_t index) const
{
    if (index == OSSI::kNoIndex)
        return nullptr;
    ZEL_ASSERT(index < count_);
    if (index >= count_)
        return nullptr;
    return storage_ + std::size_t{index} * blockSize_;
}

std::int32_t CUntypedMemPool::getFreeCount() const
{
    // below 0 only while takers find the pool empty
    const std::int32_t free = freeBlocks_.load(std::memory_order_acquire);
    return free > 0 ? free : 0;
}

std::int32_t CUntypedMemPool::getUsedCount() const
{
    return count_ - getFreeCount();
}

void CUntypedMemPool::getStatistics(CPoolStatistics& statistics) const
{
    statistics.blockCount = count_;
    statistics.freeCount = static_cast<std::uint32_t>(getFreeCount());
    statistics.lowestFreeCount = static_cast<std::uint32_t>(lowestFree_.load(std::memory_order_relaxed));
}

void CUntypedMemPool::collectTakenIndices(std::vector<std::uint16_t>& indices) const
{
    if (ring_ == nullptr)
        return;
    const std::uint16_t size = ringSize();
    const std::uint16_t read = readPos_.load();
    std::uint16_t pos = writePos_.load();
    for (;;) {
        pos = static_cast<std::uint16_t>(pos + 1 == size ? 0 : pos + 1);
        if (pos == read)
            break;
        indices.push_back(ring_[pos]);
    }
}

} // namespace MMU

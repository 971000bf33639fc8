#include "frame/mmu/cuntypedmempool.h"

#include <cstring>
#include <new>

#include "frame/mmu/cbadalloc.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"

namespace MMU {

namespace {
    constinit std::atomic<PoolLowCallback> gLowCallback { nullptr };
    constinit std::atomic<PoolEmptyCallback> gEmptyCallback { nullptr };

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
            explicit CReacting(CAlarmsOfThread& of)
                : alarms(of)
            {
                alarms.reacting = true;
            }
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

void setPoolLowCallback(PoolLowCallback callback) { gLowCallback.store(callback); }

void setPoolEmptyCallback(PoolEmptyCallback callback) { gEmptyCallback.store(callback); }

CUntypedMemPool::~CUntypedMemPool()
{
    delete[] mRing;
    ::operator delete(mStorage);
}

void CUntypedMemPool::init(std::uint32_t count, std::uint32_t blockSize, const char* name)
{
    ZEL_ASSERT(mStorage == nullptr && mRing == nullptr);
    if (mStorage != nullptr || mRing != nullptr)
        return;
    // count + 1 ring positions must stay below the "no block" index.
    ZEL_ASSERT(count <= kMaxCount);
    if (count > kMaxCount)
        return;
    mName = name != nullptr ? name : "";
    mBlockSize = blockSize;
    mCount = static_cast<std::uint16_t>(count);
    mLowMark = static_cast<std::int32_t>(count) - (4 * static_cast<std::int32_t>(count)) / 5;
    mLowestFree.store(static_cast<std::int32_t>(count));
    mIsLow.store(false);
    createStorage(count, blockSize);
}

void CUntypedMemPool::createStorage(std::uint32_t count, std::uint32_t blockSize)
{
    const std::size_t bytes = std::size_t { count } * blockSize;
    mRing = new (std::nothrow) std::uint16_t[count + 1];
    mStorage = static_cast<unsigned char*>(::operator new(bytes == 0 ? 1 : bytes, std::nothrow));
    ZEL_ASSERT(mRing != nullptr && mStorage != nullptr);
    if (mRing == nullptr || mStorage == nullptr) {
        delete[] mRing;
        ::operator delete(mStorage);
        mRing = nullptr;
        mStorage = nullptr;
        mCount = 0;
        return;
    }
    std::memset(mStorage, 0, bytes);
    mRing[0] = OSSI::kNoIndex;
    for (std::uint32_t i = 0; i < count; ++i)
        mRing[i + 1] = static_cast<std::uint16_t>(i);
    // a pool of no blocks has a ring of one position: read stays at 0
    mReadPos.store(count > 0 ? 1 : 0);
    mWritePos.store(0);
    mFreeBlocks.store(static_cast<std::int32_t>(count));
}

void CUntypedMemPool::deinit()
{
    const bool allBack = getFreeCount() == mCount;
    ZEL_ASSERT(allBack);
    // Blocks still out would later be handed back into freed storage.
    if (!allBack)
        return;
    delete[] mRing;
    ::operator delete(mStorage);
    mRing = nullptr;
    mStorage = nullptr;
    mCount = 0;
    mReadPos.store(0);
    mWritePos.store(0);
    mFreeBlocks.store(0);
}

void* CUntypedMemPool::allocateFromHeap()
{
    // The empty alarm is raised once in the life of the pool; later requests
    // take the heap silently.
    if (!mEmptyReported.exchange(true))
        raiseAlarm({ true, mName, 0 });
    return ::operator new(mBlockSize == 0 ? 1 : mBlockSize);
}

void* CUntypedMemPool::take()
{
    // a pool that was never set up counts as empty
    if (mRing == nullptr)
        return nullptr;
    // Taken from the count before the ring, so that the count never names a
    // block another thread is popping. Below 0 for a moment when more takers
    // come than blocks are left; the ring decides who gets one.
    const std::int32_t freeCount = mFreeBlocks.fetch_sub(1, std::memory_order_acq_rel) - 1;
    const std::uint16_t index = OSSI::popIndex(mRing, mReadPos, mWritePos, ringSize());
    if (index == OSSI::kNoIndex) {
        mFreeBlocks.fetch_add(1, std::memory_order_acq_rel);
        return nullptr;
    }
    noteTaken(freeCount < 0 ? 0 : freeCount);
    return mStorage + std::size_t { index } * mBlockSize;
}

void CUntypedMemPool::noteTaken(std::int32_t freeCount)
{
    std::int32_t lowest = mLowestFree.load(std::memory_order_relaxed);
    while (freeCount < lowest && !mLowestFree.compare_exchange_weak(lowest, freeCount, std::memory_order_relaxed)) {}
    // The state is stored before the reaction runs, and only the thread that
    // changed it reports: blocks the reaction takes from this pool find the
    // change reported already.
    const bool low = freeCount <= mLowMark;
    bool was = !low;
    if (mIsLow.compare_exchange_strong(was, low, std::memory_order_acq_rel))
        raiseAlarm({ false, mName, freeCount });
}

void* CUntypedMemPool::allocate()
{
    void* block = take();
    return block != nullptr ? block : allocateFromHeap();
}

void* CUntypedMemPool::allocateIfFree() { return take(); }

void* CUntypedMemPool::allocate(std::size_t size)
{
    if (size > mBlockSize)
        return ::operator new(size);
    return allocate();
}

bool CUntypedMemPool::holds(const void* block) const
{
    if (mStorage == nullptr || mCount == 0 || block == nullptr)
        return false;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto first = reinterpret_cast<std::uintptr_t>(mStorage);
    const auto last = first + std::uintptr_t { mCount - 1U } * mBlockSize;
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
    const std::size_t offset = static_cast<std::size_t>(static_cast<unsigned char*>(block) - mStorage);
    ZEL_ASSERT(mBlockSize != 0 && offset % mBlockSize == 0);
    if (mBlockSize == 0 || offset % mBlockSize != 0)
        return;
    const std::size_t index = offset / mBlockSize;
    ZEL_ASSERT(index != OSSI::kNoIndex && index < mCount);
    if (index == OSSI::kNoIndex || index >= mCount)
        return;
    releaseIndex(static_cast<std::uint16_t>(index));
}

void CUntypedMemPool::releaseIndex(std::uint16_t index)
{
    if (index == OSSI::kNoIndex)
        return;
    ZEL_ASSERT(index < mCount);
    if (index >= mCount)
        return;
    // More blocks back than the pool holds: refused before the ring is
    // touched, so that the pool stays usable. The count is never above the
    // ring, so a full count is a full ring.
    const bool full = mFreeBlocks.load(std::memory_order_acquire) >= mCount;
    ZEL_ASSERT(!full);
    if (full)
        return;
    const bool accepted = OSSI::pushIndex(mRing, mWritePos, mReadPos, index, ringSize());
    ZEL_ASSERT(accepted);
    // Counted once it is on the ring.
    if (accepted)
        mFreeBlocks.fetch_add(1, std::memory_order_acq_rel);
}

std::uint16_t CUntypedMemPool::indexOf(const void* block) const
{
    if (!holds(block))
        return OSSI::kNoIndex;
    const std::size_t index
        = static_cast<std::size_t>(static_cast<const unsigned char*>(block) - mStorage) / mBlockSize;
    ZEL_ASSERT(index != OSSI::kNoIndex && index < mCount);
    if (index >= mCount)
        return OSSI::kNoIndex;
    return static_cast<std::uint16_t>(index);
}

void* CUntypedMemPool::blockAt(std::uint16_t index) const
{
    if (index == OSSI::kNoIndex)
        return nullptr;
    ZEL_ASSERT(index < mCount);
    if (index >= mCount)
        return nullptr;
    return mStorage + std::size_t { index } * mBlockSize;
}

std::int32_t CUntypedMemPool::getFreeCount() const
{
    // below 0 only while takers find the pool empty
    const std::int32_t free = mFreeBlocks.load(std::memory_order_acquire);
    return free > 0 ? free : 0;
}

std::int32_t CUntypedMemPool::getUsedCount() const { return mCount - getFreeCount(); }

void CUntypedMemPool::getStatistics(CPoolStatistics& statistics) const
{
    statistics.blockCount = mCount;
    statistics.freeCount = static_cast<std::uint32_t>(getFreeCount());
    statistics.lowestFreeCount = static_cast<std::uint32_t>(mLowestFree.load(std::memory_order_relaxed));
}

void CUntypedMemPool::collectTakenIndices(std::vector<std::uint16_t>& indices) const
{
    if (mRing == nullptr)
        return;
    const std::uint16_t size = ringSize();
    const std::uint16_t read = mReadPos.load();
    std::uint16_t pos = mWritePos.load();
    for (;;) {
        pos = static_cast<std::uint16_t>(pos + 1 == size ? 0 : pos + 1);
        if (pos == read)
            break;
        indices.push_back(mRing[pos]);
    }
}

} // namespace MMU

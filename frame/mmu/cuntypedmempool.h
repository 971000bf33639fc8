#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace MMU {

// Reactions to the pool alarms (installed by the exception manager). An
// alarm raised while a reaction runs on the same thread (the reaction's own
// trace line or event takes blocks) waits until that reaction has returned:
// the reactions never run inside one another.
using PoolLowCallback = void (*)(const char* name, std::int32_t freeCount);
using PoolEmptyCallback = void (*)(const char* name, std::int32_t freeCount);

// fn(name, free count) when a pool enters or leaves its low state; null removes it.
void setPoolLowCallback(PoolLowCallback callback);
// fn(name, 0) when a pool is found empty for the first time; null removes it.
void setPoolEmptyCallback(PoolEmptyCallback callback);

struct CPoolStatistics {
    std::uint32_t blockCount = 0;
    std::uint32_t freeCount = 0;
    std::uint32_t lowestFreeCount = 0;
};

// A fixed number of equal blocks, taken and returned by index through the
// two atomic ring steps of the OS services. No header per block: a block is
// found from its address. When the pool is exhausted it raises the empty
// alarm once and serves the heap.
//
// The free count never counts a block that is not on the ring: a taker
// lowers it before its ring step, a release raises it after its own. So a
// caller that sees a free block and is the only one to take from the pool
// gets that block.
class CUntypedMemPool {
public:
    static constexpr std::uint32_t kMaxCount = 65533;

    constexpr CUntypedMemPool() = default;
    // Frees what deinit did not (no checks: the process is ending).
    ~CUntypedMemPool();
    CUntypedMemPool(const CUntypedMemPool&) = delete;
    CUntypedMemPool& operator=(const CUntypedMemPool&) = delete;

    // name is not copied and must outlive the pool.
    void init(std::uint32_t count, std::uint32_t blockSize, const char* name);
    void deinit();

    void* allocate();
    // For class-level allocation: a request larger than a block is served
    // from the heap, never from a block it would overrun.
    void* allocate(std::size_t size);
    // A block of the pool, or null when it has none free: never the heap and
    // never the empty alarm (the low alarm as for allocate).
    void* allocateIfFree();
    void release(void* block);
    void releaseIndex(std::uint16_t index);

    std::uint16_t indexOf(const void* block) const;
    void* blockAt(std::uint16_t index) const;

    std::int32_t getFreeCount() const;
    std::int32_t getUsedCount() const;
    void getStatistics(CPoolStatistics& statistics) const;
    // Appends, oldest first, the indices most recently taken (used count of them).
    void collectTakenIndices(std::vector<std::uint16_t>& indices) const;

    const char* getName() const { return mName; }
    std::uint32_t getBlockSize() const { return mBlockSize; }
    std::uint16_t getCount() const { return mCount; }
    std::int32_t getLowMark() const { return mLowMark; }
    bool isLow() const { return mIsLow.load(std::memory_order_relaxed); }

private:
    void createStorage(std::uint32_t count, std::uint32_t blockSize);
    void* take();
    void noteTaken(std::int32_t freeCount);
    void* allocateFromHeap();
    bool holds(const void* block) const;
    std::uint16_t ringSize() const { return static_cast<std::uint16_t>(mCount + 1); }

    std::uint32_t mBlockSize = 0;
    std::uint16_t* mRing = nullptr;
    std::atomic<std::uint16_t> mWritePos { 0 };
    std::int32_t mLowMark = 0;
    const char* mName = "";
    std::atomic<std::uint16_t> mReadPos { 0 };
    // Free blocks, kept apart from the ring positions: two positions read one
    // after the other can be torn by other threads. Never above the number
    // of indices on the ring; below it for a moment while a step is halfway.
    std::atomic<std::int32_t> mFreeBlocks { 0 };
    std::atomic<std::int32_t> mLowestFree { 0 };
    unsigned char* mStorage = nullptr;
    std::atomic<bool> mEmptyReported { false };
    std::atomic<bool> mIsLow { false };
    std::uint16_t mCount = 0;
};

} // namespace MMU

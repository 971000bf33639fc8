#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace UIF {

// One chunk of a size pool: blocks of one size; the free blocks are chained
// through their first byte, which holds the index of the next free block.
class CUIFPoolChunk {
public:
    CUIFPoolChunk(std::uint32_t blockSize, std::uint8_t blockCount);

    // The chunk's memory goes back to the global allocator only here.
    void releaseMemory(std::uint32_t blockSize, std::uint8_t blockCount);

    void* take(std::uint32_t blockSize);
    // True when block lies in this chunk.
    bool holds(const void* block, std::uint32_t blockSize, std::uint8_t blockCount) const;
    // Threads block, which the chunk holds on a block boundary, into the
    // free list.
    void giveBack(void* block, std::uint32_t blockSize);

    std::uint8_t getFreeCount() const { return mFreeCount; }
    std::uint8_t getFirstFree() const { return mFirstFree; }
    bool hasMemory() const { return mMemory != nullptr; }
    const unsigned char* getMemory() const { return mMemory; }

private:
    unsigned char* mMemory = nullptr;
    std::uint8_t mFirstFree = 0;
    std::uint8_t mFreeCount = 0;
};

// The blocks of one size, in a growable array of chunks. At most one wholly
// free chunk is kept.
class CUIFSizePool {
public:
    static constexpr int kNoChunk = -1;

    explicit CUIFSizePool(std::uint32_t blockSize);
    // Moving hands the chunks over, so each chunk is returned exactly once.
    CUIFSizePool(CUIFSizePool&& other) noexcept;
    CUIFSizePool& operator=(CUIFSizePool&& other) noexcept;
    CUIFSizePool(const CUIFSizePool&) = delete;
    CUIFSizePool& operator=(const CUIFSizePool&) = delete;
    // Returns every chunk's memory, blocks still out or not.
    ~CUIFSizePool();

    // 4096 / block size, at most 255.
    static std::uint32_t blocksPerChunkFor(std::uint32_t blockSize);

    void* allocate();
    // False when no chunk holds block on a block boundary; nothing changes then.
    bool deallocate(void* block);
    // Returns the wholly free chunks; answers how many chunks still hold blocks
    // (they are kept).
    std::size_t releaseFreeChunks();

    std::uint32_t getBlockSize() const { return mBlockSize; }
    std::uint8_t getBlocksPerChunk() const { return mBlocksPerChunk; }
    std::size_t getChunkCount() const { return mChunks.size(); }
    const CUIFPoolChunk& getChunk(std::size_t index) const { return mChunks[index]; }
    int getAllocationChunk() const { return mAllocChunk; }
    int getDeallocationChunk() const { return mDeallocChunk; }

private:
    int findChunk(const void* block) const;
    bool isWhollyFree(std::size_t index) const;
    void dropLastChunk();
    void releaseAll();

    std::uint32_t mBlockSize;
    std::uint8_t mBlocksPerChunk;
    std::vector<CUIFPoolChunk> mChunks;
    int mAllocChunk = kNoChunk;
    int mDeallocChunk = kNoChunk;
};

// Serves every size up to 64 bytes from a pool of equal blocks of that size;
// larger requests go to the global allocator. Used on the UI thread only: it
// takes no lock.
class CUIFSmallObjectAllocator {
public:
    static constexpr std::size_t kMaxObjectSize = 64;

    CUIFSmallObjectAllocator() = default;
    // Returns every chunk (an allocator of its own, as the tests make).
    ~CUIFSmallObjectAllocator() = default;
    CUIFSmallObjectAllocator(const CUIFSmallObjectAllocator&) = delete;
    CUIFSmallObjectAllocator& operator=(const CUIFSmallObjectAllocator&) = delete;

    // The allocator of the process, made on first use. It is never destroyed:
    // at exit it returns its free chunks and reports blocks still out
    // (checkAtExit), whose chunks it keeps for objects released later.
    static CUIFSmallObjectAllocator& getInstance();

    void* allocate(std::size_t size);
    // size: the object's exact size, which selects the pool.
    void deallocate(void* block, std::size_t size);

    // Returns every wholly free chunk; every chunk that still holds blocks is
    // reported and kept.
    void checkAtExit();

    // Views for diagnostics and tests.
    std::size_t getPoolCount() const { return mPools.size(); }
    const CUIFSizePool* findPool(std::uint32_t blockSize) const;
    const CUIFSizePool& getPool(std::size_t index) const { return mPools[index]; }

private:
    // First pool whose block size is not smaller than blockSize.
    std::size_t lowerBound(std::uint32_t blockSize) const;

    std::vector<CUIFSizePool> mPools;
    int mLastAlloc = CUIFSizePool::kNoChunk;
    int mLastDealloc = CUIFSizePool::kNoChunk;
};

// Base of every small object of the widget framework: the class-level
// allocation is the small-object allocator. Deallocation gets the object's
// size, which selects the pool, so each class is deleted with its exact size
// (through a virtual destructor where it is derived from).
class CUIFSmallObject {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

protected:
    CUIFSmallObject() = default;
    ~CUIFSmallObject() = default;
};

} // namespace UIF

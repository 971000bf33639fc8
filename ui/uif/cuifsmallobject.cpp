/*
 * Serves small objects from blocks of fixed size. The allocator keeps one pool for each block
 * size, sorted by size; a pool keeps chunks of up to 255 blocks; a chunk links its free blocks
 * through their own first bytes, so the list costs no extra memory. Operator new and delete at the
 * end lead here, and requests above the size limit go to the global heap. A delete must name the
 * same size as its new, because the size picks the pool. Nothing here locks, so calls must not
 * overlap between threads.
 */
#include "ui/uif/cuifsmallobject.h"

#include <algorithm>
#include <new>
#include <utility>

#include "frame/ossi/ossiassert.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Free blocks are poisoned so that AddressSanitizer sees a use after delete
// inside a chunk; the free-list byte is opened only while it is used here.
#define UIF_POISON(address, size) ASAN_POISON_MEMORY_REGION((address), (size))
#define UIF_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION((address), (size))
#else
// The casts use the arguments, so that values needed only for the poisoning don't raise warnings
// in other builds.
#define UIF_POISON(address, size) ((void)(address), (void)(size))
#define UIF_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace UIF {

// ---- CUIFPoolChunk

CUIFPoolChunk::CUIFPoolChunk(std::uint32_t blockSize, std::uint8_t blockCount)
    : mMemory(static_cast<unsigned char*>(::operator new (std::size_t { blockSize } * blockCount)))
    , mFirstFree(0)
    , mFreeCount(blockCount)
{
    // The first byte of a free block holds the index of the next free one: 32 blocks get 1 to 32.
    // The last number names no block, but it isn't followed, because the free count is 0 by then.
    for (unsigned i = 0; i < blockCount; ++i)
        mMemory[std::size_t { i } * blockSize] = static_cast<unsigned char>(i + 1);
    // Only after the loop, which still writes into the blocks.
    UIF_POISON(mMemory, std::size_t { blockSize } * blockCount);
}

// Memory is freed by this explicit call because chunks are copied as plain handles, as in
// releaseFreeChunks, and two of them may share a pointer for a while. The null pointer makes a
// second call on the same chunk do nothing.
void CUIFPoolChunk::releaseMemory(std::uint32_t blockSize, std::uint8_t blockCount)
{
    if (mMemory == nullptr)
        return;
    UIF_UNPOISON(mMemory, std::size_t { blockSize } * blockCount);
    ::operator delete(mMemory);
    mMemory = nullptr;
    mFreeCount = 0;
}

// Needs a free count above 0, which the pool checks first. In a new chunk the first call returns
// block 0 and makes block 1 the next.
void* CUIFPoolChunk::take(std::uint32_t blockSize)
{
    unsigned char* block = mMemory + std::size_t { blockSize } * mFirstFree;
    UIF_UNPOISON(block, 1);
    mFirstFree = *block;
    --mFreeCount;
    UIF_UNPOISON(block, blockSize);
    return block;
}

// Tests the address range only; whether the pointer is the start of a block is checked in
// deallocate. The addresses are compared as integers because ordering pointers into different
// allocations isn't defined.
bool CUIFPoolChunk::holds(const void* block, std::uint32_t blockSize, std::uint8_t blockCount) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto first = reinterpret_cast<std::uintptr_t>(mMemory);
    return mMemory != nullptr && address >= first && address < first + std::uintptr_t { blockSize } * blockCount;
}

void CUIFPoolChunk::giveBack(void* block, std::uint32_t blockSize)
{
    auto* bytes = static_cast<unsigned char*>(block);
    // The distance from the start gives the index: 48 bytes in, with blocks of 16, is block 3. It
    // becomes the head of the list, so the block given back last is taken first.
    const auto index = static_cast<std::uint8_t>(static_cast<std::size_t>(bytes - mMemory) / blockSize);
    *bytes = mFirstFree;
    mFirstFree = index;
    ++mFreeCount;
    // Last, because the link has just been written into the block.
    UIF_POISON(bytes, blockSize);
}

// ---- CUIFSizePool

std::uint32_t CUIFSizePool::blocksPerChunkFor(std::uint32_t blockSize)
{
    // Keeps the division below from dividing by zero.
    if (blockSize == 0)
        return 255;
    // Counts and links are single bytes, hence the cap: blocks of 100 bytes give 40 a chunk,
    // blocks of 16 would give 256 and get 255.
    return std::min<std::uint32_t>(4096 / blockSize, 255);
}

CUIFSizePool::CUIFSizePool(std::uint32_t blockSize)
    : mBlockSize(blockSize)
    , mBlocksPerChunk(static_cast<std::uint8_t>(blocksPerChunkFor(blockSize)))
{
    ZEL_ASSERT(blockSize != 0);
}

CUIFSizePool::CUIFSizePool(CUIFSizePool&& other) noexcept
    : mBlockSize(other.mBlockSize)
    , mBlocksPerChunk(other.mBlocksPerChunk)
    , mChunks(std::move(other.mChunks))
    , mAllocChunk(other.mAllocChunk)
    , mDeallocChunk(other.mDeallocChunk)
{
    // The source must end up without chunks, or its destructor would free memory that now belongs
    // to this pool. Pools do move, whenever the allocator inserts one in front of them.
    other.mChunks.clear();
    other.mAllocChunk = kNoChunk;
    other.mDeallocChunk = kNoChunk;
}

CUIFSizePool& CUIFSizePool::operator=(CUIFSizePool&& other) noexcept
{
    if (this != &other) {
        // The chunks held so far go first; once the vector is overwritten nothing would point to
        // their memory.
        releaseAll();
        mBlockSize = other.mBlockSize;
        mBlocksPerChunk = other.mBlocksPerChunk;
        mChunks = std::move(other.mChunks);
        mAllocChunk = other.mAllocChunk;
        mDeallocChunk = other.mDeallocChunk;
        other.mChunks.clear();
        other.mAllocChunk = kNoChunk;
        other.mDeallocChunk = kNoChunk;
    }
    return *this;
}

CUIFSizePool::~CUIFSizePool() { releaseAll(); }

// Frees the chunks even if blocks in them are in use, so no object of the pool may be touched
// afterwards.
void CUIFSizePool::releaseAll()
{
    for (CUIFPoolChunk& chunk : mChunks)
        chunk.releaseMemory(mBlockSize, mBlocksPerChunk);
    mChunks.clear();
    mAllocChunk = kNoChunk;
    mDeallocChunk = kNoChunk;
}

bool CUIFSizePool::isWhollyFree(std::size_t index) const { return mChunks[index].getFreeCount() == mBlocksPerChunk; }

void* CUIFSizePool::allocate()
{
    // The chunk that served last is tried first. Only when it is full are the others searched, and
    // a new chunk is made only when all are full.
    if (mAllocChunk == kNoChunk || mChunks[static_cast<std::size_t>(mAllocChunk)].getFreeCount() == 0) {
        mAllocChunk = kNoChunk;
        for (std::size_t i = 0; i < mChunks.size(); ++i) {
            if (mChunks[i].getFreeCount() > 0) {
                mAllocChunk = static_cast<int>(i);
                break;
            }
        }
        if (mAllocChunk == kNoChunk) {
            mChunks.emplace_back(mBlockSize, mBlocksPerChunk);
            mAllocChunk = static_cast<int>(mChunks.size()) - 1;
            mDeallocChunk = 0;
        }
    }
    return mChunks[static_cast<std::size_t>(mAllocChunk)].take(mBlockSize);
}

int CUIFSizePool::findChunk(const void* block) const
{
    const int count = static_cast<int>(mChunks.size());
    if (count == 0)
        return kNoChunk;
    // Outwards from the last chunk a block came back to, alternately one
    // lower and one higher, until every chunk was looked at.
    const int start = std::clamp(mDeallocChunk, 0, count - 1);
    // With five chunks and a start at 2, the order is 2, 3, 1, 4, 0. Objects freed together often
    // lie in the same chunk, so the search tends to be short.
    int lower = start;
    int upper = start + 1;
    while (lower >= 0 || upper < count) {
        if (lower >= 0 && mChunks[static_cast<std::size_t>(lower)].holds(block, mBlockSize, mBlocksPerChunk))
            return lower;
        if (upper < count && mChunks[static_cast<std::size_t>(upper)].holds(block, mBlockSize, mBlocksPerChunk))
            return upper;
        --lower;
        ++upper;
    }
    return kNoChunk;
}

void CUIFSizePool::dropLastChunk()
{
    // The memory has to be freed before the handle goes, since pop_back would drop the only
    // pointer to it.
    mChunks.back().releaseMemory(mBlockSize, mBlocksPerChunk);
    mChunks.pop_back();
}

bool CUIFSizePool::deallocate(void* block)
{
    const int found = findChunk(block);
    if (found == kNoChunk) {
        ZEL_ASSERT(found != kNoChunk);
        return false;
    }
    const auto index = static_cast<std::size_t>(found);
    CUIFPoolChunk& chunk = mChunks[index];
    const auto offset = static_cast<std::size_t>(static_cast<const unsigned char*>(block) - chunk.getMemory());
    // A pointer into the middle of a block would make giveBack write its link into an object's
    // data.
    if (offset % mBlockSize != 0) {
        ZEL_ASSERT(offset % mBlockSize == 0);
        return false;
    }
    // A block of a wholly free chunk was given back already.
    if (isWhollyFree(index)) {
        ZEL_ASSERT(!isWhollyFree(index));
        return false;
    }
    mDeallocChunk = found;
    chunk.giveBack(block, mBlockSize);
    if (!isWhollyFree(index))
        return true;

    // Keep at most one wholly free chunk, at the end.
    const std::size_t last = mChunks.size() - 1;
    if (index != last) {
        if (isWhollyFree(last)) {
            // Two chunks are wholly free now, so the last one goes. The chunk just emptied lies
            // before it, keeps its index and serves the next allocations.
            dropLastChunk();
            mAllocChunk = mDeallocChunk;
        } else {
            // Moves the empty chunk to the end, where it can later be dropped without shifting the
            // others.
            std::swap(mChunks[index], mChunks[last]);
            mAllocChunk = static_cast<int>(last);
        }
    } else if (mChunks.size() > 1 && isWhollyFree(last - 1)) {
        dropLastChunk();
        // Either index may have named the chunk just dropped; 0 is valid because at least one
        // chunk is left.
        mAllocChunk = 0;
        mDeallocChunk = 0;
    }
    return true;
}

// Keeps the chunks that still have blocks in use and returns their number, so 0 means that every
// block came back.
std::size_t CUIFSizePool::releaseFreeChunks()
{
    std::vector<CUIFPoolChunk> kept;
    for (CUIFPoolChunk& chunk : mChunks) {
        if (chunk.getFreeCount() == mBlocksPerChunk)
            chunk.releaseMemory(mBlockSize, mBlocksPerChunk);
        else
            kept.push_back(chunk);
    }
    mChunks = std::move(kept);
    // The chunks left have moved up, so the old indexes no longer fit.
    mAllocChunk = mChunks.empty() ? kNoChunk : 0;
    mDeallocChunk = mAllocChunk;
    return mChunks.size();
}

// ---- CUIFSmallObjectAllocator

namespace {

    struct CExitCheck {
        explicit CExitCheck(CUIFSmallObjectAllocator& allocator)
            : allocator(allocator)
        {
        }
        // Runs at normal program exit, as the destructor of the static object in getInstance.
        ~CExitCheck() { allocator.checkAtExit(); }
        CUIFSmallObjectAllocator& allocator;
    };

} // namespace

CUIFSmallObjectAllocator& CUIFSmallObjectAllocator::getInstance()
{
    // Never destroyed: an object released after the exit check still finds
    // its pool.
    static CUIFSmallObjectAllocator* instance = new CUIFSmallObjectAllocator;
    static CExitCheck check(*instance);
    return *instance;
}

// The index of the first pool whose blocks aren't smaller, which is also where a missing pool
// belongs: with pools of 8, 16 and 32, a size of 16 gives 1 and 20 gives 2.
std::size_t CUIFSmallObjectAllocator::lowerBound(std::uint32_t blockSize) const
{
    const auto it = std::lower_bound(mPools.begin(), mPools.end(), blockSize,
        [](const CUIFSizePool& pool, std::uint32_t size) { return pool.getBlockSize() < size; });
    return static_cast<std::size_t>(it - mPools.begin());
}

const CUIFSizePool* CUIFSmallObjectAllocator::findPool(std::uint32_t blockSize) const
{
    const std::size_t index = lowerBound(blockSize);
    return index < mPools.size() && mPools[index].getBlockSize() == blockSize ? &mPools[index] : nullptr;
}

void* CUIFSmallObjectAllocator::allocate(std::size_t size)
{
    if (size > kMaxObjectSize)
        return ::operator new(size);
    ZEL_ASSERT(size != 0);
    const auto blockSize = static_cast<std::uint32_t>(size == 0 ? 1 : size);
    // Requests of the same size in a row skip the search. The remembered index counts only if the
    // pool there has the right block size.
    if (mLastAlloc == CUIFSizePool::kNoChunk
        || mPools[static_cast<std::size_t>(mLastAlloc)].getBlockSize() != blockSize) {
        const std::size_t index = lowerBound(blockSize);
        if (index == mPools.size() || mPools[index].getBlockSize() != blockSize) {
            // Inserting at the lower bound keeps the pools sorted, which the binary search relies
            // on.
            mPools.insert(mPools.begin() + static_cast<std::ptrdiff_t>(index), CUIFSizePool(blockSize));
            // The insertion moved the pools behind it.
            mLastDealloc = 0;
        }
        mLastAlloc = static_cast<int>(index);
    }
    return mPools[static_cast<std::size_t>(mLastAlloc)].allocate();
}

void CUIFSmallObjectAllocator::deallocate(void* block, std::size_t size)
{
    if (block == nullptr)
        return;
    // The same limit as in allocate, so a block returns to where it came from.
    if (size > kMaxObjectSize) {
        ::operator delete(block);
        return;
    }
    const auto blockSize = static_cast<std::uint32_t>(size);
    if (mLastDealloc == CUIFSizePool::kNoChunk || static_cast<std::size_t>(mLastDealloc) >= mPools.size()
        || mPools[static_cast<std::size_t>(mLastDealloc)].getBlockSize() != blockSize) {
        const std::size_t index = lowerBound(blockSize);
        const bool exists = index < mPools.size() && mPools[index].getBlockSize() == blockSize;
        if (!exists) {
            // Without a pool of this size the block can't have come from here with that size, and
            // it is left alone.
            ZEL_ASSERT(exists);
            return;
        }
        mLastDealloc = static_cast<int>(index);
    }
    mPools[static_cast<std::size_t>(mLastDealloc)].deallocate(block);
}

// Wholly free chunks are released; a chunk with a live object trips the assertion but keeps its
// memory, so the object can still be deleted later.
void CUIFSmallObjectAllocator::checkAtExit()
{
    for (CUIFSizePool& pool : mPools) {
        const std::size_t kept = pool.releaseFreeChunks();
        ZEL_ASSERT(kept == 0);
    }
}

// ---- CUIFSmallObject

void* CUIFSmallObject::operator new(std::size_t size) { return CUIFSmallObjectAllocator::getInstance().allocate(size); }

// For a delete through a base pointer, a virtual destructor makes the size that of the whole
// object, and so the one operator new was given.
void CUIFSmallObject::operator delete(void* block, std::size_t size)
{
    CUIFSmallObjectAllocator::getInstance().deallocate(block, size);
}

} // namespace UIF

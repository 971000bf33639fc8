/*
 * Hands out aligned memory blocks from one fixed arena and falls back to the heap when the arena
 * cannot serve a request. Free and used spans are kept in two lists sorted by offset, which lets
 * release find a block by binary search and join it with free neighbours. When the arena is full,
 * allocate asks the need-memory hook to free something before it turns to the heap. The lists are
 * changed under the mutex, while the hooks run without it so that they can call back into the
 * pool.
 */
#include "peg/PegBitmapPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

std::size_t roundUp(std::size_t n)
{
    // Works for multiples of any alignment: if it were 16, a size of 20 would give (20 + 15) / 16
    // * 16 = 32.
    return (n + PegBitmapPool::alignment - 1) / PegBitmapPool::alignment * PegBitmapPool::alignment;
}

} // namespace

PegBitmapPool& PegBitmapPool::instance()
{
    // Never destroyed: pictures kept for the whole process may be released
    // by other static objects at exit.
    static PegBitmapPool* pool = new PegBitmapPool;
    return *pool;
}

PegBitmapPool::PegBitmapPool(std::size_t size) { resize(size); }

PegBitmapPool::~PegBitmapPool()
{
    for (auto& [block, size] : mHeap)
        ::operator delete(block, std::align_val_t(alignment));
}

bool PegBitmapPool::resize(std::size_t size)
{
    std::lock_guard lk(mMu);
    // Replacing the storage would leave blocks in use dangling, so the arena must be empty.
    // Outstanding heap blocks do not matter here.
    if (!mUsed.empty())
        return false;
    mArenaSize = size / alignment * alignment;
    // The extra alignment bytes leave room to move the base up to an aligned address and still
    // have mArenaSize bytes behind it.
    mStorage.reset(mArenaSize ? new std::uint8_t[mArenaSize + alignment] : nullptr);
    const auto addr = reinterpret_cast<std::uintptr_t>(mStorage.get());
    mBase = mStorage ? mStorage.get() + (roundUp(addr) - addr) : nullptr;
    mFree.clear();
    if (mArenaSize > 0)
        mFree.push_back(Span { 0, mArenaSize });
    return true;
}

void* PegBitmapPool::takeFromArena(std::size_t size)
{
    // First fit: the lowest span that is large enough loses its front part. With 256 bytes free at
    // offset 0, a request for 64 returns offset 0 and leaves 192 free at 64. The size must already
    // be rounded up, or later offsets would lose their alignment.
    for (auto it = mFree.begin(); it != mFree.end(); ++it) {
        if (it->size < size)
            continue;
        const Span taken { it->offset, size };
        it->offset += size;
        it->size -= size;
        if (it->size == 0)
            mFree.erase(it);
        mUsed.insert(std::upper_bound(mUsed.begin(), mUsed.end(), taken.offset,
                         [](std::size_t o, const Span& s) { return o < s.offset; }),
            taken);
        return mBase + taken.offset;
    }
    return nullptr;
}

void* PegBitmapPool::allocate(std::size_t size)
{
    if (size == 0)
        return nullptr;
    const std::size_t need = roundUp(size);
    void* block = nullptr;
    {
        std::lock_guard lk(mMu);
        block = takeFromArena(need);
    }
    // The hook frees pictures through release, so it runs unlocked. A hook
    // that keeps answering true while the arena gains nothing is given up on.
    for (int stalls = 0; !block && mNeedMemory && stalls < maxStalls;) {
        // freeBytes locks the mutex itself, so it is called before the lock below is taken; the
        // second total is summed by hand for the same reason.
        const std::size_t before = freeBytes();
        if (!mNeedMemory(need))
            break;
        std::lock_guard lk(mMu);
        std::size_t after = 0;
        for (const Span& s : mFree)
            after += s.size;
        // Any growth of the free total counts as progress and resets the counter, even if no
        // single span is large enough yet.
        stalls = after > before ? 0 : stalls + 1;
        block = takeFromArena(need);
    }
    if (block) {
        event(poolAllocated, need);
        return block;
    }
    block = ::operator new(need, std::align_val_t(alignment), std::nothrow);
    if (!block)
        return nullptr;
    {
        // The list entry is what lets release recognise a heap block later and report its size.
        std::lock_guard lk(mMu);
        mHeap.emplace_back(block, need);
    }
    event(heapAllocated, need);
    return block;
}

void PegBitmapPool::release(void* block)
{
    if (!block)
        return;
    std::size_t size = 0;
    bool fromHeap = false;
    {
        std::lock_guard lk(mMu);
        const auto* p = static_cast<const std::uint8_t*>(block);
        // The address alone decides between arena and heap, so callers need not remember where a
        // block came from.
        if (mBase && p >= mBase && p < mBase + mArenaSize) {
            const std::size_t offset = static_cast<std::size_t>(p - mBase);
            auto it = std::lower_bound(
                mUsed.begin(), mUsed.end(), offset, [](const Span& s, std::size_t o) { return s.offset < o; });
            if (it == mUsed.end() || it->offset != offset)
                return; // not a block of ours
            Span span = *it;
            size = span.size;
            mUsed.erase(it);
            auto next = std::lower_bound(
                mFree.begin(), mFree.end(), offset, [](const Span& s, std::size_t o) { return s.offset < o; });
            // Joins the span with the free one after it, then with the one before it, so that no
            // two free spans touch. Releasing 64 bytes at 64 between free spans of 64 at 0 and 128
            // at 128 first makes 192 at 64, then a single span of 256 at 0.
            if (next != mFree.end() && span.offset + span.size == next->offset) {
                span.size += next->size;
                next = mFree.erase(next);
            }
            if (next != mFree.begin()) {
                auto prev = next - 1;
                if (prev->offset + prev->size == span.offset) {
                    prev->size += span.size;
                    span.size = 0;
                }
            }
            if (span.size)
                mFree.insert(next, span);
        } else {
            auto it = std::find_if(mHeap.begin(), mHeap.end(), [&](const auto& h) { return h.first == block; });
            if (it == mHeap.end())
                return;
            size = it->second;
            mHeap.erase(it);
            fromHeap = true;
        }
    }
    if (fromHeap)
        ::operator delete(block, std::align_val_t(alignment));
    event(fromHeap ? heapReleased : poolReleased, size);
}

void PegBitmapPool::setNeedMemoryHook(NeedMemoryHook hook)
{
    std::lock_guard lk(mMu);
    mNeedMemory = std::move(hook);
}

void PegBitmapPool::setEventHook(EventHook hook)
{
    std::lock_guard lk(mMu);
    mOnEvent = std::move(hook);
}

void PegBitmapPool::event(int kind, std::size_t size)
{
    if (mOnEvent)
        mOnEvent(kind, size);
}

std::size_t PegBitmapPool::freeBytes() const
{
    std::lock_guard lk(mMu);
    std::size_t n = 0;
    for (const Span& s : mFree)
        n += s.size;
    return n;
}

std::size_t PegBitmapPool::largestFree() const
{
    std::lock_guard lk(mMu);
    std::size_t n = 0;
    for (const Span& s : mFree)
        n = std::max(n, s.size);
    return n;
}

std::size_t PegBitmapPool::heapBlocks() const
{
    std::lock_guard lk(mMu);
    return mHeap.size();
}

bool PegBitmapPool::inPool(const void* block) const
{
    std::lock_guard lk(mMu);
    const auto* p = static_cast<const std::uint8_t*>(block);
    // Tells whether the address lies within the arena, not whether a block is in use there; heap
    // blocks give false.
    return mBase && p >= mBase && p < mBase + mArenaSize;
}

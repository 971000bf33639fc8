#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The memory that bitmap pixels come from: one arena, handed out first fit in
// blocks aligned to 16 bytes, free neighbours joined again. When the arena
// has no room the need-memory hook is asked to free something, again and
// again while it answers true and there is still no room; after that the
// block comes from the heap. Every allocation and release is told to the
// event hook: heap allocation (0), pool allocation (1), heap release (2),
// pool release (3).
//
// The hooks run on the thread that allocates; the kit allocates bitmaps on
// its own thread only.
class PegBitmapPool {
public:
    static constexpr std::size_t defaultSize = 32u * 1024u * 1024u;
    static constexpr std::size_t alignment = 16;
    // Answers of true in a row that free nothing in the arena before the
    // heap is taken instead.
    static constexpr int maxStalls = 1000;

    enum Event : int { heapAllocated = 0, poolAllocated = 1, heapReleased = 2, poolReleased = 3 };

    using NeedMemoryHook = std::function<bool(std::size_t size)>;
    using EventHook = std::function<void(int event, std::size_t size)>;

    // The process-wide pool, made with the default size on first use.
    static PegBitmapPool& instance();

    explicit PegBitmapPool(std::size_t size = defaultSize);
    ~PegBitmapPool();
    PegBitmapPool(const PegBitmapPool&) = delete;
    PegBitmapPool& operator=(const PegBitmapPool&) = delete;

    // A block of at least size bytes (size 0 gives none).
    void* allocate(std::size_t size);
    void release(void* block);

    // A new arena of size bytes; refused (false) while blocks are out.
    bool resize(std::size_t size);

    void setNeedMemoryHook(NeedMemoryHook hook);
    void setEventHook(EventHook hook);

    std::size_t size() const { return mArenaSize; }
    std::size_t freeBytes() const;
    std::size_t largestFree() const;
    std::size_t heapBlocks() const;
    bool inPool(const void* block) const;

private:
    struct Span {
        std::size_t offset;
        std::size_t size;
    };
    void* takeFromArena(std::size_t size); // locked by the caller
    void event(int kind, std::size_t size);

    mutable std::mutex mMu;
    std::unique_ptr<std::uint8_t[]> mStorage; // arena plus room to align it; pages are touched when used
    std::uint8_t* mBase = nullptr;
    std::size_t mArenaSize = 0;
    std::vector<Span> mFree; // sorted by offset
    std::vector<Span> mUsed; // sorted by offset
    std::vector<std::pair<void*, std::size_t>> mHeap;
    NeedMemoryHook mNeedMemory;
    EventHook mOnEvent;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "oxf/OMProtected.h"

namespace MMU {

// A growing pool of equal blocks kept in pages of at most 255 blocks; the free
// blocks of a page are chained through their first byte. Wholly free pages
// move to the end and the last one is given back when a second one is free.
class CPagedPool {
public:
    static constexpr int kNoPage = -1;

    explicit CPagedPool(std::uint32_t blockSize);
    // Frees every page, blocks still out or not.
    virtual ~CPagedPool();
    CPagedPool(const CPagedPool&) = delete;
    CPagedPool& operator=(const CPagedPool&) = delete;

    virtual OMProtected& getGuard();

    void* allocate();
    // For class-level allocation: a size other than the block size is a fault
    // of the program (asserted); it is served from the heap so that it never
    // overruns a block.
    void* allocate(std::size_t size);
    // A block no page holds is one of those heap blocks.
    void release(void* block);

    static std::uint8_t blocksPerPageFor(std::uint32_t blockSize);

    std::uint32_t getBlockSize() const { return mBlockSize; }
    std::uint8_t getBlocksPerPage() const { return mBlocksPerPage; }

    // Views for diagnostics and tests.
    std::size_t getPageCount() const;
    std::uint8_t getPageFreeCount(std::size_t page) const;
    int getCurrentPage() const;
    // Page whose storage holds block, or kNoPage.
    int findPage(const void* block) const;

private:
    struct CPage {
        std::uint8_t freeCount = 0;
        std::uint8_t firstFree = 0;
        unsigned char* storage = nullptr;
    };

    bool pageHolds(const CPage& page, const void* block) const;
    void appendPage();
    void dropLastPage();

    OMProtected mGuard;
    int mCurrentPage = kNoPage;
    std::uint32_t mBlockSize;
    std::vector<CPage> mPages;
    int mLastPageUsed = 0;
    std::uint8_t mBlocksPerPage;
};

} // namespace MMU

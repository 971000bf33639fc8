/*
 * Hands out equal blocks from pages and takes them back, keeping the free list inside the free
 * blocks themselves. allocate() pops the chain head of the current page, looks for another page
 * with room when that one is full, and appends a page when there is none. release() finds the page
 * by address, pushes the block on its chain and, once the page is wholly free, reorders or drops
 * pages. release() calls findPage() with mGuard held, so the guard has to let one thread take it
 * twice.
 */
#include "frame/mmu/cpagedpool.h"

#include "frame/ossi/ossiassert.h"

namespace MMU {

std::uint8_t CPagedPool::blocksPerPageFor(std::uint32_t blockSize)
{
    if (blockSize == 0)
        blockSize = 1;
    // Indexes and the chain's end mark share one byte, hence the cap: 2048 / 8 gives 256 blocks,
    // cut to 255. A size of 552 gives 4096 / 552 = 7, and 5000 gives 0, raised to 1.
    const std::uint32_t pageBytes = blockSize <= 8 ? 2048 : 4096;
    std::uint32_t blocks = pageBytes / blockSize;
    if (blocks > 255)
        blocks = 255;
    // a block larger than a page gets a page of its own
    if (blocks == 0)
        blocks = 1;
    return static_cast<std::uint8_t>(blocks);
}

CPagedPool::CPagedPool(std::uint32_t blockSize)
    : mBlockSize(blockSize == 0 ? 1 : blockSize)
    , mBlocksPerPage(blocksPerPageFor(blockSize))
{
}

CPagedPool::~CPagedPool()
{
    // A page record holds a bare pointer, so its storage is freed by hand. Blocks served from the
    // heap are in no page and are not freed here.
    for (CPage& page : mPages)
        ::operator delete(page.storage);
}

OMProtected& CPagedPool::getGuard() { return mGuard; }

void CPagedPool::appendPage()
{
    CPage page;
    page.storage = static_cast<unsigned char*>(::operator new (std::size_t { mBlocksPerPage } * mBlockSize));
    page.freeCount = mBlocksPerPage;
    page.firstFree = 0;
    // The first byte of a free block holds the index of the next one. The last block gets
    // mBlocksPerPage, which is no block's index and is never followed, as freeCount is 0 by then.
    for (unsigned k = 0; k < mBlocksPerPage; ++k)
        page.storage[std::size_t { k } * mBlockSize] = static_cast<std::uint8_t>(k + 1);
    mPages.push_back(page);
    mCurrentPage = static_cast<int>(mPages.size()) - 1;
    mLastPageUsed = 0;
}

void* CPagedPool::allocate()
{
    OMGuard lock(mGuard);
    if (mCurrentPage == kNoPage || mPages[static_cast<std::size_t>(mCurrentPage)].freeCount == 0) {
        mCurrentPage = kNoPage;
        for (std::size_t i = 0; i < mPages.size(); ++i) {
            if (mPages[i].freeCount > 0) {
                mCurrentPage = static_cast<int>(i);
                break;
            }
        }
        if (mCurrentPage == kNoPage)
            appendPage();
    }
    // Taken only after appendPage(), whose push_back may move the page records.
    CPage& page = mPages[static_cast<std::size_t>(mCurrentPage)];
    unsigned char* block = page.storage + std::size_t { page.firstFree } * mBlockSize;
    // The chain byte has to be read before the caller gets the block and overwrites it.
    page.firstFree = *block;
    --page.freeCount;
    return block;
}

void* CPagedPool::allocate(std::size_t size)
{
    ZEL_ASSERT(size == mBlockSize);
    if (size != mBlockSize)
        return ::operator new(size);
    return allocate();
}

bool CPagedPool::pageHolds(const CPage& page, const void* block) const
{
    // Compared as integers, since the order of pointers into separate allocations is unspecified.
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto first = reinterpret_cast<std::uintptr_t>(page.storage);
    return address >= first && address < first + std::uintptr_t { mBlocksPerPage } * mBlockSize;
}

int CPagedPool::findPage(const void* block) const
{
    OMGuard lock(mGuard);
    const int count = static_cast<int>(mPages.size());
    // alternately downwards from the last page used and upwards from the next
    int down = mLastPageUsed < count ? mLastPageUsed : count - 1;
    // With five pages and page 2 used last, the order is 2, 3, 1, 4, 0. With no page, down is -1
    // and up is 0, so the loop is skipped.
    int up = down + 1;
    while (down >= 0 || up < count) {
        if (down >= 0 && pageHolds(mPages[static_cast<std::size_t>(down)], block))
            return down;
        if (up < count && pageHolds(mPages[static_cast<std::size_t>(up)], block))
            return up;
        --down;
        ++up;
    }
    return kNoPage;
}

// The caller holds the guard, knows the last page to be wholly free, and sets the page indexes
// anew, as they may point at the page that goes.
void CPagedPool::dropLastPage()
{
    ::operator delete(mPages.back().storage);
    mPages.pop_back();
}

void CPagedPool::release(void* block)
{
    if (block == nullptr)
        return;
    OMGuard lock(mGuard);
    const int found = findPage(block);
    if (found == kNoPage) {
        ::operator delete(block);
        return;
    }
    CPage& page = mPages[static_cast<std::size_t>(found)];
    const std::size_t offset = static_cast<std::size_t>(static_cast<unsigned char*>(block) - page.storage);
    // an address inside a block, or a block that is already free: the page
    // is wholly free, or the block heads its free chain (chaining it to
    // itself would hand it out again and again)
    const bool atBlockStart = offset % mBlockSize == 0;
    const bool alreadyFree
        = page.freeCount >= mBlocksPerPage || (page.freeCount > 0 && offset / mBlockSize == page.firstFree);
    ZEL_ASSERT(atBlockStart && !alreadyFree);
    if (!atBlockStart || alreadyFree)
        return;
    mLastPageUsed = found;
    *static_cast<unsigned char*>(block) = page.firstFree;
    ++page.freeCount;
    page.firstFree = static_cast<std::uint8_t>(offset / mBlockSize);

    if (page.freeCount != mBlocksPerPage)
        return;
    const int last = static_cast<int>(mPages.size()) - 1;
    if (found == last) {
        if (mPages.size() >= 2 && mPages[mPages.size() - 2].freeCount == mBlocksPerPage) {
            dropLastPage();
            mCurrentPage = 0;
            mLastPageUsed = 0;
        }
    } else if (mPages.back().freeCount == mBlocksPerPage) {
        // found lies below the last index, so it stays valid after the drop, and the page just
        // emptied serves the next allocation.
        dropLastPage();
        mCurrentPage = found;
    } else {
        // Only the records change places, not the storage: blocks still out keep their addresses,
        // but a page index got from findPage() earlier may now name another page.
        std::swap(mPages[static_cast<std::size_t>(found)], mPages.back());
        mCurrentPage = last;
    }
}

std::size_t CPagedPool::getPageCount() const
{
    OMGuard lock(mGuard);
    return mPages.size();
}

std::uint8_t CPagedPool::getPageFreeCount(std::size_t page) const
{
    OMGuard lock(mGuard);
    // A page out of range gives 0, the same as a full page.
    return page < mPages.size() ? mPages[page].freeCount : 0;
}

int CPagedPool::getCurrentPage() const
{
    OMGuard lock(mGuard);
    return mCurrentPage;
}

} // namespace MMU

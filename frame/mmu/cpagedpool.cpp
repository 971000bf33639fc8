#include "frame/mmu/cpagedpool.h"

#include "frame/ossi/ossiassert.h"

namespace MMU {

std::uint8_t CPagedPool::blocksPerPageFor(std::uint32_t blockSize)
{
    if (blockSize == 0)
        blockSize = 1;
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
    : blockSize_(blockSize == 0 ? 1 : blockSize)
    , blocksPerPage_(blocksPerPageFor(blockSize))
{
}

CPagedPool::~CPagedPool()
{
    for (CPage& page : pages_)
        ::operator delete(page.storage);
}

OMProtected& CPagedPool::getGuard()
{
    return guard_;
}

void CPagedPool::appendPage()
{
    CPage page;
    page.storage = static_cast<unsigned char*>(::operator new(std::size_t{blocksPerPage_} * blockSize_));
    page.freeCount = blocksPerPage_;
    page.firstFree = 0;
    for (unsigned k = 0; k < blocksPerPage_; ++k)
        page.storage[std::size_t{k} * blockSize_] = static_cast<std::uint8_t>(k + 1);
    pages_.push_back(page);
    currentPage_ = static_cast<int>(pages_.size()) - 1;
    lastPageUsed_ = 0;
}

void* CPagedPool::allocate()
{
    OMGuard lock(guard_);
    if (currentPage_ == kNoPage || pages_[static_cast<std::size_t>(currentPage_)].freeCount == 0) {
        currentPage_ = kNoPage;
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            if (pages_[i].freeCount > 0) {
                currentPage_ = static_cast<int>(i);
                break;
            }
        }
        if (currentPage_ == kNoPage)
            appendPage();
    }
    CPage& page = pages_[static_cast<std::size_t>(currentPage_)];
    unsigned char* block = page.storage + std::size_t{page.firstFree} * blockSize_;
    page.firstFree = *block;
    --page.freeCount;
    return block;
}

void* CPagedPool::allocate(std::size_t size)
{
    ZEL_ASSERT(size == blockSize_);
    if (size != blockSize_)
        return ::operator new(size);
    return allocate();
}

bool CPagedPool::pageHolds(const CPage& page, const void* block) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto first = reinterpret_cast<std::uintptr_t>(page.storage);
    return address >= first && address < first + std::uintptr_t{blocksPerPage_} * blockSize_;
}

int CPagedPool::findPage(const void* block) const
{
    OMGuard lock(guard_);
    const int count = static_cast<int>(pages_.size());
    // alternately downwards from the last page used and upwards from the next
    int down = lastPageUsed_ < count ? lastPageUsed_ : count - 1;
    int up = down + 1;
    while (down >= 0 || up < count) {
        if (down >= 0 && pageHolds(pages_[static_cast<std::size_t>(down)], block))
            return down;
        if (up < count && pageHolds(pages_[static_cast<std::size_t>(up)], block))
            return up;
        --down;
        ++up;
    }
    return kNoPage;
}

void CPagedPool::dropLastPage()
{
    ::operator delete(pages_.back().storage);
    pages_.pop_back();
}

void CPagedPool::release(void* block)
{
    if (block == nullptr)
        return;
    OMGuard lock(guard_);
    const int found = findPage(block);
    if (found == kNoPage) {
        ::operator delete(block);
        return;
    }
    CPage& page = pages_[static_cast<std::size_t>(found)];
    const std::size_t offset = static_cast<std::size_t>(static_cast<unsigned char*>(block) - page.storage);
    // an address inside a block, or a block that is already free: the page
    // is wholly free, or the block heads its free chain (chaining it to
    // itself would hand it out again and again)
    const bool atBlockStart = offset % blockSize_ == 0;
    const bool alreadyFree = page.freeCount >= blocksPerPage_
                             || (page.freeCount > 0 && offset / blockSize_ == page.firstFree);
    ZEL_ASSERT(atBlockStart && !alreadyFree);
    if (!atBlockStart || alreadyFree)
        return;
    lastPageUsed_ = found;
    *static_cast<unsigned char*>(block) = page.firstFree;
    ++page.freeCount;
    page.firstFree = static_cast<std::uint8_t>(offset / blockSize_);

    if (page.freeCount != blocksPerPage_)
        return;
    const int last = static_cast<int>(pages_.size()) - 1;
    if (found == last) {
        if (pages_.size() >= 2 && pages_[pages_.size() - 2].freeCount == blocksPerPage_) {
            dropLastPage();
            currentPage_ = 0;
            lastPageUsed_ = 0;
        }
    } else if (pages_.back().freeCount == blocksPerPage_) {
        dropLastPage();
        currentPage_ = found;
    } else {
        std::swap(pages_[static_cast<std::size_t>(found)], pages_.back());
        currentPage_ = last;
    }
}

std::size_t CPagedPool::getPageCount() const
{
    OMGuard lock(guard_);
    return pages_.size();
}

std::uint8_t CPagedPool::getPageFreeCount(std::size_t page) const
{
    OMGuard lock(guard_);
    return page < pages_.size() ? pages_[page].freeCount : 0;
}

int CPagedPool::getCurrentPage() const
{
    OMGuard lock(guard_);
    return currentPage_;
}

} // namespace MMU

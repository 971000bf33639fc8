// The process's global allocation and deallocation functions: every heap byte
// is counted against the heap budget (CHeapAccount). Linked only into the
// simulator and the test that checks it, never into a sanitizer build.
//
// Each block carries a 16-byte header right in front of it: the requested
// size and the address the system heap gave, so that plain and over-aligned
// blocks are freed the same way and every block keeps the platform's
// 16-byte alignment.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "frame/osswin32/cheapaccount.h"

namespace {

struct alignas(16) CBlockHeader {
    std::uint64_t size;
    void* base;
};
static_assert(sizeof(CBlockHeader) == 16);

constexpr std::size_t kHeader = sizeof(CBlockHeader);

void* allocateCounted(std::size_t size, std::size_t alignment) noexcept
{
    if (alignment < kHeader)
        alignment = kHeader;
    // room for the header and for moving the block up to its alignment
    const std::size_t extra = kHeader + (alignment > kHeader ? alignment : 0);
    if (size > SIZE_MAX - extra)
        return nullptr;
    void* base = std::calloc(1, size + extra);
    if (base == nullptr)
        return nullptr;
    auto address = reinterpret_cast<std::uintptr_t>(base) + kHeader;
    address = (address + alignment - 1) & ~(std::uintptr_t { alignment } - 1);
    auto* header = reinterpret_cast<CBlockHeader*>(address - kHeader);
    header->size = size;
    header->base = base;
    OSSWin32::CHeapAccount::global().allocated(size);
    return reinterpret_cast<void*>(address);
}

void releaseCounted(void* block) noexcept
{
    if (block == nullptr)
        return;
    auto* header = reinterpret_cast<CBlockHeader*>(static_cast<unsigned char*>(block) - kHeader);
    OSSWin32::CHeapAccount::global().released(header->size);
    std::free(header->base);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    for (;;) {
        if (void* block = allocateCounted(size, alignment))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

} // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size, kHeader); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, kHeader); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateCounted(size, kHeader); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateCounted(size, kHeader); }
void* operator new(std::size_t size, std::align_val_t al)
{
    return allocateOrThrow(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al)
{
    return allocateOrThrow(size, static_cast<std::size_t>(al));
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept
{
    return allocateCounted(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept
{
    return allocateCounted(size, static_cast<std::size_t>(al));
}

void operator delete(void* block) noexcept { releaseCounted(block); }
void operator delete[](void* block) noexcept { releaseCounted(block); }
void operator delete(void* block, std::size_t) noexcept { releaseCounted(block); }
void operator delete[](void* block, std::size_t) noexcept { releaseCounted(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { releaseCounted(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { releaseCounted(block); }
void operator delete(void* block, std::align_val_t) noexcept { releaseCounted(block); }
void operator delete[](void* block, std::align_val_t) noexcept { releaseCounted(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { releaseCounted(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { releaseCounted(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { releaseCounted(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { releaseCounted(block); }

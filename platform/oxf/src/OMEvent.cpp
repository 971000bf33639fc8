/*
 * Decides whether an event is the timeout of a given handle, and keeps the memory of timeout
 * events on a mutex-guarded free list. A deleted timeout returns its block there and the next
 * allocation of exactly that size takes it back; an allocation goes to the heap only when the list
 * is empty or the size differs.
 */
#include "oxf/OMEvent.h"

#include <mutex>
#include <new>

#include "OxfInternal.h"

OMEvent::~OMEvent() = default;

bool isTimeoutFor(const OMEvent& ev, OMTimeoutHandle h)
{
    // An empty handle matches nothing, and the id is checked before the downcast.
    return h && ev.getId() == OMTimeoutEventId && static_cast<const OMTimeout&>(ev).getHandle() == h;
}

// The timeout pool: a free list of blocks, filled at start-up and grown on
// demand, so that scheduling allocates nothing once warm.
namespace {

struct FreeBlock {
    FreeBlock* next;
};

struct TimeoutPool {
    std::mutex mu;
    FreeBlock* free = nullptr;
    std::size_t freeCount = 0;
};

TimeoutPool& pool()
{
    static TimeoutPool p;
    return p;
}

constexpr std::size_t kBlock = sizeof(OMTimeout) > sizeof(FreeBlock) ? sizeof(OMTimeout) : sizeof(FreeBlock);

} // namespace

void* OMTimeout::operator new(std::size_t size)
{
    if (size == sizeof(OMTimeout)) {
        TimeoutPool& p = pool();
        std::lock_guard lk(p.mu);
        if (FreeBlock* b = p.free) {
            p.free = b->next;
            --p.freeCount;
            return b;
        }
    }
    // Raised to kBlock because operator delete puts every block on the free list, whatever its
    // size.
    return ::operator new(size < kBlock ? kBlock : size);
}

void OMTimeout::operator delete(void* block)
{
    if (!block)
        return;
    TimeoutPool& p = pool();
    std::lock_guard lk(p.mu);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.free;
    p.free = b;
    ++p.freeCount;
}

namespace oxf::detail {

void prefillTimeoutPool(std::size_t blocks)
{
    TimeoutPool& p = pool();
    std::lock_guard lk(p.mu);
    while (p.freeCount < blocks) {
        auto* b = static_cast<FreeBlock*>(::operator new(kBlock));
        b->next = p.free;
        p.free = b;
        ++p.freeCount;
    }
}

void releaseTimeoutPool()
{
    TimeoutPool& p = pool();
    std::lock_guard lk(p.mu);
    while (FreeBlock* b = p.free) {
        p.free = b->next;
        ::operator delete(b);
    }
    p.freeCount = 0;
}

} // namespace oxf::detail

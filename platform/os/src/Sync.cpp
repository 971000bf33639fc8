#include "platform/os/Sync.h"

#include "ClockInternal.h"
#include "platform/os/Activity.h"

namespace platform::os {

std::recursive_mutex& processLock()
{
    // Never destroyed: pools may be used by static destructors.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

void WakeWord::sleepWhile(std::uint32_t seen) const { (void)detail::parkWhile(mWord, seen, kNoDeadline); }

void WakeWord::ring()
{
    mWord.fetch_add(1, std::memory_order_release);
    detail::unparkOne(mWord);
}

} // namespace platform::os

#include "platform/os/Sync.h"

namespace platform::os {

std::recursive_mutex& processLock()
{
    // Never destroyed: pools may be used by static destructors.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

} // namespace platform::os

/*
 * Answers an exhausted pool with an assertion that fails unconditionally.
 */
#include "frame/mmu/cbadalloc.h"

#include "frame/ossi/ossiassert.h"

namespace MMU {

void reportBadAlloc(const char* name)
{
    (void)name;
    ZEL_ASSERT(false);
}

} // namespace MMU

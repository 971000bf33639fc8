#include "frame/mmu/cbadalloc.h"

#include "trace/tcsi/tcsiassert.h"

namespace MMU {

void reportBadAlloc(const char* name)
{
    (void)name;
    ZEL_ASSERT(false);
}

} // namespace MMU

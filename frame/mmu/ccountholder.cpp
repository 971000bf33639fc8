#include "frame/mmu/ccountholder.h"

#include <new>

#include "frame/mmu/cuntypedmempool.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"

namespace MMU {

CUntypedMemPool& CCountHolder::getPool()
{
    // Made by the first request, thread-safe. It is never taken down: shared
    // pointers in static objects of any module may give their holders back
    // while the process exits, after any destructor of this file has run.
    static CUntypedMemPool* const pool = [] {
        auto* made = new CUntypedMemPool;
        made->init(kPoolCount, sizeof(CCountHolder), "CCountHolder");
        return made;
    }();
    return *pool;
}

void* CCountHolder::operator new(std::size_t size)
{
    ZEL_ASSERT(size == sizeof(CCountHolder));
    return getPool().allocate(size);
}

void CCountHolder::operator delete(void* block) { getPool().release(block); }

void CCountHolder::addRef() { OSSI::atomicIncrement(mCount); }

bool CCountHolder::release()
{
    if (mObject == nullptr) {
        ZEL_ASSERT(mCount.load() == 0);
        return true;
    }
    return OSSI::atomicDecrement(mCount) == 0;
}

} // namespace MMU

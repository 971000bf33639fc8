#include "frame/mmu/ccountholder.h"

#include <new>

#include "frame/mmu/cuntypedmempool.h"
#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/tcsiassert.h"

namespace MMU {

namespace {

struct CHolderPool {
    CHolderPool() { pool.init(CCountHolder::kPoolCount, sizeof(CCountHolder), "CCountHolder"); }
    ~CHolderPool() { pool.deinit(); }
    CUntypedMemPool pool;
};

} // namespace

CUntypedMemPool& CCountHolder::getPool()
{
    // Thread-safe one-time creation on the first request; deinitialised at exit.
    static CHolderPool holders;
    return holders.pool;
}

void* CCountHolder::operator new(std::size_t size)
{
    ZEL_ASSERT(size == sizeof(CCountHolder));
    return getPool().allocate(size);
}

void CCountHolder::operator delete(void* block)
{
    getPool().release(block);
}

void CCountHolder::addRef()
{
    OSSI::atomicIncrement(count_);
}

bool CCountHolder::release()
{
    if (object_ == nullptr) {
        ZEL_ASSERT(count_.load() == 0);
        return true;
    }
    return OSSI::atomicDecrement(count_) == 0;
}

} // namespace MMU

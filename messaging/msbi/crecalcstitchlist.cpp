/*
 * Stores stitches and deletes itself when its last owner releases it.
 */
#include "messaging/msbi/crecalcstitchlist.h"

#include "frame/ossi/ossiassert.h"

namespace MSBI {

CRecalcStitchList::CRecalcStitchList() { mStitches.reserve(kDefaultCapacity); }

CRecalcStitchList::CRecalcStitchList(std::size_t count)
    : mStitches(count)
{
}

void CRecalcStitchList::addRef() { mRefCount.fetch_add(1, std::memory_order_relaxed); }

void CRecalcStitchList::release()
{
    // fetch_sub returns the count before the decrement, so 1 means the last reference. The
    // acquire-release order makes the other owners' writes visible before the delete.
    const std::int32_t before = mRefCount.fetch_sub(1, std::memory_order_acq_rel);
    ZEL_ASSERT(before > 0);
    if (before == 1)
        delete this;
}

} // namespace MSBI

/*
 * Counts a message's references from 0 up; the release that takes the count from 1 to 0 destroys
 * it.
 */
#include "messaging/msbi/cmsg.h"

#include "trace/tcsi/tcsiassert.h"

namespace MSBI {

CMsg::~CMsg()
{
    if (mRefCount.load(std::memory_order_acquire) != 0)
        TCSI::assertFailed("cmsg", 32);
}

void CMsg::addRef() const { mRefCount.fetch_add(1, std::memory_order_relaxed); }

void CMsg::release() const
{
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        const_cast<CMsg*>(this)->destroy();
}

} // namespace MSBI

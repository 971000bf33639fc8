/*
 * Counts references atomically and turns the step from one to zero into the owner's onDone call,
 * followed by the token's own deletion.
 */
#include "frame/symi/cconfirmationtoken.h"

#include "frame/ossi/ossiassert.h"
#include "frame/symi/imanagercb.h"

namespace SYMI {

CConfirmationToken::CConfirmationToken(IManagerCB* owner)
    : mOwner(owner)
{
    ZEL_ASSERT(owner != nullptr);
}

void CConfirmationToken::addRef() { mRefCount.fetch_add(1); }

void CConfirmationToken::release()
{
    std::uint32_t count = mRefCount.load();
    // Zero is checked before every exchange, so a surplus release can't wrap the unsigned count.
    do {
        if (count == 0) {
            ZEL_ASSERT(false);
            return;
        }
    } while (!mRefCount.compare_exchange_weak(count, count - 1));
    // count still holds the value before the decrement, so 1 means this was the last reference.
    if (count != 1)
        return;
    if (!mFailed.load() && mOwner != nullptr)
        mOwner->onDone();
    delete this;
}

void CConfirmationToken::fail()
{
    mFailed.store(true);
    if (mOwner != nullptr)
        mOwner->onFatalError();
}

} // namespace SYMI

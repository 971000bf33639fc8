#include "ui/uici/cuiconfirmationtoken.h"

#include "trace/tcsi/tcsiassert.h"

#include <utility>

namespace UICI {

CUIConfirmationToken::CUIConfirmationToken(SYMI::CConfirmationTokenPtr system, IUIConfirmationCB* callback)
    : mSystem(std::move(system))
    , mCallback(callback)
{
}

CUIConfirmationToken::CUIConfirmationToken(CUIConfirmationTokenPtr parent, IUIConfirmationCB* callback)
    : mParent(std::move(parent))
    , mCallback(callback)
{
}

void CUIConfirmationToken::addRef() { mRefCount.fetch_add(1); }

void CUIConfirmationToken::release()
{
    std::uint16_t count = mRefCount.load();
    do {
        // A count of 0 would wrap and the step would never complete.
        ZEL_ASSERT(count != 0);
        if (count == 0)
            return;
    } while (!mRefCount.compare_exchange_weak(count, static_cast<std::uint16_t>(count - 1)));
    if (count != 1)
        return;
    if (!mFailed.load() && mCallback != nullptr)
        mCallback->onUIConfirmDone();
    mSystem.reset();
    // The parent may complete in turn; the token is gone before that.
    CUIConfirmationTokenPtr parent = std::move(mParent);
    delete this;
}

} // namespace UICI

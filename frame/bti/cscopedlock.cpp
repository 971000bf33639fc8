#include "frame/bti/cscopedlock.h"

#include "frame/bti/cmutex.h"
#include "frame/ossi/iosservicemgr.h"

namespace BTI {

CScopedLock::CScopedLock(CMutex& mutex)
    : mMutex(mutex)
{
    OSSI::LockHookFn hook = OSSI::getLockHook();
    if (hook != nullptr && hook(*this, true))
        return;
    mMutex.lock();
    mLocked = true;
}

CScopedLock::~CScopedLock()
{
    OSSI::LockHookFn hook = OSSI::getLockHook();
    if (hook != nullptr)
        hook(*this, false);
    // What this scope locked it unlocks, whatever the hook answers now, so
    // that a hook installed or removed meanwhile never unbalances the mutex.
    if (mLocked)
        mMutex.unlock();
}

} // namespace BTI

/*
 * Keeps the process's one UI thread holder in an atomic slot without owning it.
 */
#include "frame/thmi/iwinthread.h"

#include <atomic>

#include "frame/ossi/ossiassert.h"

namespace THMI {

namespace {
    std::atomic<IWinThread*> gHolder { nullptr };
}

void IWinThread::registerInstance(IWinThread* holder)
{
    IWinThread* expected = nullptr;
    // Fills the slot only when it is empty, so a second registration leaves the first holder in
    // place.
    if (holder == nullptr || !gHolder.compare_exchange_strong(expected, holder))
        ZEL_ASSERT(false);
}

IWinThread* IWinThread::getInstance()
{
    IWinThread* holder = gHolder.load();
    ZEL_ASSERT(holder != nullptr);
    return holder;
}

bool IWinThread::hasInstance() { return gHolder.load() != nullptr; }

void IWinThread::releaseInstance()
{
    // Empties the slot in one step, so of two concurrent callers only one terminates the holder.
    IWinThread* holder = gHolder.exchange(nullptr);
    ZEL_ASSERT(holder != nullptr);
    if (holder != nullptr)
        holder->terminate();
}

} // namespace THMI

/*
 * Looks up a thread's configured OS priority through the thread manager and keeps it together with
 * the thread.
 */
#include "frame/thm/cthmthreadprioritybooster.h"

#include "frame/ossi/ossiassert.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/OMThread.h"

namespace THM {

void CTHMThreadPriorityBooster::attach(OMThread* thread)
{
    ZEL_ASSERT(thread != nullptr);
    if (thread == nullptr)
        return;
    CThreadMGR* manager = CThreadMGR::getInstance();
    if (manager == nullptr)
        return;
    const std::uint32_t id = thread->getOsThreadId();
    ZEL_ASSERT(manager->findThread(id) != nullptr);
    // Both fields keep their old values on the early returns above.
    mThread = thread;
    mPriority = manager->getPriorityOfThread(id);
}

} // namespace THM

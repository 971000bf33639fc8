/*
 * Supplies the defaults an owner may override and holds its assigned thread in an atomic pointer,
 * stored with release and loaded with acquire, so a reader that sees the thread also sees what was
 * written before the assignment.
 */
#include "frame/thmi/ithreadowner.h"

#include "frame/ossi/ossiassert.h"
#include "oxf/OXF.h"

namespace THMI {

IThreadOwner::~IThreadOwner() = default;

int IThreadOwner::getDefaultStackSize() const { return static_cast<int>(OXF::defaultStackSize); }

bool IThreadOwner::getDefaultShareable() const { return false; }

bool IThreadOwner::wantsWinThread() const { return false; }

OMThread* IThreadOwner::getThread() const
{
    OMThread* thread = mThread.load(std::memory_order_acquire);
    ZEL_ASSERT(thread != nullptr);
    return thread;
}

bool IThreadOwner::hasThread() const { return mThread.load(std::memory_order_acquire) != nullptr; }

void IThreadOwner::setThread(OMThread* thread) { mThread.store(thread, std::memory_order_release); }

} // namespace THMI

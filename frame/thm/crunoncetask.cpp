#include "frame/thm/crunoncetask.h"

#include "frame/ossi/ossiassert.h"
#include "frame/thm/cconfigurationitem.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OXF.h"

namespace THM {

namespace {

    constexpr const char* kSource = "thm\\defaultconfig\\crunoncetask";

} // namespace

CRunOnceTask::CRunOnceTask(const std::string& name)
    : mName(name)
{
    CConfigurationItem* item = nullptr;
    if (CThreadMGR::hasInstance())
        item = CThreadMGR::getInstance()->getConfigurationByName(name);
    const std::size_t stackSize = item != nullptr ? item->getStackSize() : OXF::defaultStackSize;
    mThread = OMOSFactory::instance()->createThread(&CRunOnceTask::body, this, mName.c_str(), stackSize);
    if (item != nullptr && mThread != nullptr)
        mThread->setPriority(item->getOsPriority());
}

CRunOnceTask::~CRunOnceTask()
{
    // Reached only after the body has released its reference (or when the
    // task never started): the OS thread object joins or lets go of a
    // thread that no longer touches the task.
    delete mThread;
}

void CRunOnceTask::start()
{
    if (mStarted.exchange(true)) {
        OSSI::assertFailed(kSource, 68);
        return;
    }
    ZEL_ASSERT(mThread != nullptr);
    if (mThread == nullptr)
        return;
    addRef();
    mThread->start();
}

void CRunOnceTask::addRef() { mRefCount.fetch_add(1); }

void CRunOnceTask::release()
{
    std::int32_t count = mRefCount.load();
    do {
        if (count <= 0) {
            OSSI::assertFailed(kSource, 88);
            return;
        }
    } while (!mRefCount.compare_exchange_weak(count, count - 1));
    if (count == 1)
        delete this;
}

void CRunOnceTask::body(void* task)
{
    auto* self = static_cast<CRunOnceTask*>(task);
    self->run();
    self->release();
}

} // namespace THM

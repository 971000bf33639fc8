#include "frame/bti/cmutex.h"

#include "frame/ossi/ossiassert.h"
#include "oxf/OMOSFactory.h"

namespace BTI {

CMutex::CMutex()
    : mutex_(OMOSFactory::instance()->createMutex())
{
    ZEL_ASSERT(mutex_ != nullptr);
}

CMutex::~CMutex()
{
    delete mutex_;
}

void CMutex::lock()
{
    if (mutex_ != nullptr)
        mutex_->lock();
}

void CMutex::unlock()
{
    if (mutex_ != nullptr)
        mutex_->unlock();
}

} // namespace BTI

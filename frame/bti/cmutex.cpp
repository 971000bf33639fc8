#include "frame/bti/cmutex.h"

#include "frame/ossi/ossiassert.h"
#include "oxf/OMOSFactory.h"

namespace BTI {

CMutex::CMutex()
    : mMutex(OMOSFactory::instance()->createMutex())
{
    ZEL_ASSERT(mMutex != nullptr);
}

CMutex::~CMutex() { delete mMutex; }

void CMutex::lock()
{
    if (mMutex != nullptr)
        mMutex->lock();
}

void CMutex::unlock()
{
    if (mMutex != nullptr)
        mMutex->unlock();
}

} // namespace BTI

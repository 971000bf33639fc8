#include "ui/uif/iuifreferencecounted.h"

#include "frame/ossi/ossiassert.h"

namespace UIF {

IUIFReferenceCounted::~IUIFReferenceCounted() { ZEL_ASSERT(mRefCount == 0); }

void IUIFReferenceCounted::addRef() { ++mRefCount; }

void IUIFReferenceCounted::release()
{
    if (mRefCount <= 0) {
        ZEL_ASSERT(mRefCount > 0);
        return;
    }
    if (--mRefCount == 0)
        destroyUnreferenced();
}

void IUIFReferenceCounted::destroyUnreferenced()
{
    if (mRefCount != 0) {
        ZEL_ASSERT(mRefCount == 0);
        return;
    }
    delete this;
}

} // namespace UIF

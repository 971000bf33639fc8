#pragma once

#include "trace/tcsi/tcsiassert.h"

#include <cstdint>

namespace UEPI {

// Base of the counted iterators: created with count 0, destroyed when the
// last reference goes.
class IRCIterator {
public:
    virtual ~IRCIterator() = default;
    virtual void destroy() { delete this; }
    virtual std::int32_t getCount() = 0;

    void addRef() { ++mRefCount; }
    void release()
    {
        ZEL_ASSERT(mRefCount > 0);
        if (mRefCount <= 0)
            return;
        if (--mRefCount == 0)
            destroy();
    }
    std::int32_t getRefCount() const { return mRefCount; }

private:
    std::int32_t mRefCount = 0;
};

} // namespace UEPI

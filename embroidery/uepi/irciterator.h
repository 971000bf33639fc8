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

    void addRef() { ++m_refCount; }
    void release()
    {
        ZEL_ASSERT(m_refCount > 0);
        if (m_refCount <= 0)
            return;
        if (--m_refCount == 0)
            destroy();
    }
    std::int32_t getRefCount() const { return m_refCount; }

private:
    std::int32_t m_refCount = 0;
};

} // namespace UEPI

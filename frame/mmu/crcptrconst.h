#pragma once

#include "frame/ossi/ossiassert.h"

namespace MMU {

// Read-only counted pointer for objects that count themselves (addRef, and
// release, which deletes the object with the last reference). The count is
// not part of the object's value, so it is changed through a const pointee.
template <class T> class CRcPtrConst {
public:
    CRcPtrConst() = default;
    CRcPtrConst(const T* object) // NOLINT: implicit like a raw pointer
        : mObject(object)
    {
        if (mObject != nullptr)
            const_cast<T*>(mObject)->addRef();
    }
    CRcPtrConst(const CRcPtrConst& other)
        : CRcPtrConst(other.mObject)
    {
    }
    CRcPtrConst& operator=(const CRcPtrConst& other) { return *this = other.mObject; }
    CRcPtrConst& operator=(const T* object)
    {
        if (object == mObject)
            return *this;
        if (object != nullptr)
            const_cast<T*>(object)->addRef();
        const T* old = mObject;
        mObject = object;
        if (old != nullptr)
            const_cast<T*>(old)->release();
        return *this;
    }
    ~CRcPtrConst() { reset(); }

    void reset()
    {
        const T* old = mObject;
        mObject = nullptr;
        if (old != nullptr)
            const_cast<T*>(old)->release();
    }

    const T* get() const { return mObject; }
    const T& operator*() const
    {
        ZEL_ASSERT(mObject != nullptr);
        return *mObject;
    }
    const T* operator->() const
    {
        ZEL_ASSERT(mObject != nullptr);
        return mObject;
    }
    explicit operator bool() const { return mObject != nullptr; }

private:
    const T* mObject = nullptr;
};

} // namespace MMU

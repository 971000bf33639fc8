#pragma once

#include "frame/ossi/ossiassert.h"

namespace MMU {

// Counted pointer for objects that count themselves (addRef, and release,
// which deletes the object with the last reference).
template <class T> class CRcPtr {
public:
    CRcPtr() = default;
    CRcPtr(T* object) // NOLINT: implicit like a raw pointer
        : mObject(object)
    {
        if (mObject != nullptr)
            mObject->addRef();
    }
    CRcPtr(const CRcPtr& other)
        : CRcPtr(other.mObject)
    {
    }
    CRcPtr& operator=(const CRcPtr& other) { return *this = other.mObject; }
    CRcPtr& operator=(T* object)
    {
        if (object == mObject)
            return *this;
        if (object != nullptr)
            object->addRef();
        T* old = mObject;
        mObject = object;
        if (old != nullptr)
            old->release();
        return *this;
    }
    ~CRcPtr() { reset(); }

    void reset()
    {
        T* old = mObject;
        mObject = nullptr;
        if (old != nullptr)
            old->release();
    }

    T* get() const { return mObject; }
    T& operator*() const
    {
        ZEL_ASSERT(mObject != nullptr);
        return *mObject;
    }
    T* operator->() const
    {
        ZEL_ASSERT(mObject != nullptr);
        return mObject;
    }
    explicit operator bool() const { return mObject != nullptr; }

private:
    T* mObject = nullptr;
};

} // namespace MMU

#pragma once

#include "frame/ossi/ossiassert.h"

namespace MMU {

// Counted pointer for objects that count themselves (addRef, and release,
// which deletes the object with the last reference).
template <class T>
class CRcPtr {
public:
    CRcPtr() = default;
    CRcPtr(T* object)   // NOLINT: implicit like a raw pointer
        : object_(object)
    {
        if (object_ != nullptr)
            object_->addRef();
    }
    CRcPtr(const CRcPtr& other)
        : CRcPtr(other.object_)
    {
    }
    CRcPtr& operator=(const CRcPtr& other) { return *this = other.object_; }
    CRcPtr& operator=(T* object)
    {
        if (object == object_)
            return *this;
        if (object != nullptr)
            object->addRef();
        T* old = object_;
        object_ = object;
        if (old != nullptr)
            old->release();
        return *this;
    }
    ~CRcPtr() { reset(); }

    void reset()
    {
        T* old = object_;
        object_ = nullptr;
        if (old != nullptr)
            old->release();
    }

    T* get() const { return object_; }
    T& operator*() const
    {
        ZEL_ASSERT(object_ != nullptr);
        return *object_;
    }
    T* operator->() const
    {
        ZEL_ASSERT(object_ != nullptr);
        return object_;
    }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace MMU

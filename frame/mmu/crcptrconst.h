#pragma once

#include "frame/ossi/ossiassert.h"

namespace MMU {

// Read-only counted pointer for objects that count themselves (addRef, and
// release, which deletes the object with the last reference). The count is
// not part of the object's value, so it is changed through a const pointee.
template <class T>
class CRcPtrConst {
public:
    CRcPtrConst() = default;
    CRcPtrConst(const T* object)   // NOLINT: implicit like a raw pointer
        : object_(object)
    {
        if (object_ != nullptr)
            const_cast<T*>(object_)->addRef();
    }
    CRcPtrConst(const CRcPtrConst& other)
        : CRcPtrConst(other.object_)
    {
    }
    CRcPtrConst& operator=(const CRcPtrConst& other) { return *this = other.object_; }
    CRcPtrConst& operator=(const T* object)
    {
        if (object == object_)
            return *this;
        if (object != nullptr)
            const_cast<T*>(object)->addRef();
        const T* old = object_;
        object_ = object;
        if (old != nullptr)
            const_cast<T*>(old)->release();
        return *this;
    }
    ~CRcPtrConst() { reset(); }

    void reset()
    {
        const T* old = object_;
        object_ = nullptr;
        if (old != nullptr)
            const_cast<T*>(old)->release();
    }

    const T* get() const { return object_; }
    const T& operator*() const
    {
        ZEL_ASSERT(object_ != nullptr);
        return *object_;
    }
    const T* operator->() const
    {
        ZEL_ASSERT(object_ != nullptr);
        return object_;
    }
    explicit operator bool() const { return object_ != nullptr; }

private:
    const T* object_ = nullptr;
};

} // namespace MMU

#pragma once

#include "frame/mmu/ccountholder.h"
#include "frame/ossi/ossiassert.h"

namespace MMU {

// Shared ownership of a heap object with a 32-bit atomic count kept in a
// pooled CCountHolder. Every live pointer has a holder, an empty one too;
// pointers that share an object share its holder.
template <class T> class CGenericRCPtr {
public:
    CGenericRCPtr()
        : CGenericRCPtr(nullptr)
    {
    }

    explicit CGenericRCPtr(T* object) { take(object); }

    CGenericRCPtr(const CGenericRCPtr& other) { share(other); }

    CGenericRCPtr& operator=(const CGenericRCPtr& other)
    {
        if (this != &other && mHolder != other.mHolder) {
            release();
            share(other);
        }
        return *this;
    }

    ~CGenericRCPtr() { release(); }

    // Nothing when object is already held; otherwise drops the held reference
    // and takes object.
    void assign(T* object)
    {
        if (mHolder != nullptr && mHolder->getObject() == object)
            return;
        release();
        take(object);
    }

    // Drops the reference; object must be the one held.
    void resetChecked(T* object)
    {
        ZEL_ASSERT(mHolder != nullptr && mHolder->getObject() == object);
        if (mHolder == nullptr || mHolder->getObject() != object)
            return;
        release();
    }

    T* get() const
    {
        ZEL_ASSERT(mHolder != nullptr && mHolder->getObject() != nullptr);
        return mHolder != nullptr ? static_cast<T*>(mHolder->getObject()) : nullptr;
    }
    T& operator*() const { return *get(); }
    T* operator->() const { return get(); }

    bool isEmpty() const { return mHolder == nullptr || mHolder->getObject() == nullptr; }
    // The shared holder (for diagnostics and tests).
    const CCountHolder* getHolder() const { return mHolder; }

private:
    void take(T* object)
    {
        mHolder = new CCountHolder(object);
        if (object != nullptr) {
            mHolder->addRef();
            ZEL_ASSERT(mHolder->getObject() == object && mHolder->getCount() != 0);
        }
    }

    void share(const CGenericRCPtr& other)
    {
        if (other.mHolder != nullptr && other.mHolder->getObject() != nullptr) {
            mHolder = other.mHolder;
            mHolder->addRef();
            ZEL_ASSERT(mHolder->getCount() != 0);
        } else {
            take(nullptr);
        }
    }

    void release()
    {
        if (mHolder == nullptr)
            return;
        CCountHolder* holder = mHolder;
        mHolder = nullptr;
        if (holder->release()) {
            delete static_cast<T*>(holder->getObject());
            delete holder;
        }
    }

    CCountHolder* mHolder = nullptr;
};

} // namespace MMU

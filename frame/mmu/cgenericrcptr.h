#pragma once

#include "frame/mmu/ccountholder.h"
#include "frame/ossi/ossiassert.h"

namespace MMU {

// Shared ownership of a heap object with a 32-bit atomic count kept in a
// pooled CCountHolder. Every live pointer has a holder, an empty one too;
// pointers that share an object share its holder.
template <class T>
class CGenericRCPtr {
public:
    CGenericRCPtr()
        : CGenericRCPtr(nullptr)
    {
    }

    explicit CGenericRCPtr(T* object) { take(object); }

    CGenericRCPtr(const CGenericRCPtr& other) { share(other); }

    CGenericRCPtr& operator=(const CGenericRCPtr& other)
    {
        if (this != &other && holder_ != other.holder_) {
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
        if (holder_ != nullptr && holder_->getObject() == object)
            return;
        release();
        take(object);
    }

    // Drops the reference; object must be the one held.
    void resetChecked(T* object)
    {
        ZEL_ASSERT(holder_ != nullptr && holder_->getObject() == object);
        if (holder_ == nullptr || holder_->getObject() != object)
            return;
        release();
    }

    T* get() const
    {
        ZEL_ASSERT(holder_ != nullptr && holder_->getObject() != nullptr);
        return holder_ != nullptr ? static_cast<T*>(holder_->getObject()) : nullptr;
    }
    T& operator*() const { return *get(); }
    T* operator->() const { return get(); }

    bool isEmpty() const { return holder_ == nullptr || holder_->getObject() == nullptr; }
    // The shared holder (for diagnostics and tests).
    const CCountHolder* getHolder() const { return holder_; }

private:
    void take(T* object)
    {
        holder_ = new CCountHolder(object);
        if (object != nullptr) {
            holder_->addRef();
            ZEL_ASSERT(holder_->getObject() == object && holder_->getCount() != 0);
        }
    }

    void share(const CGenericRCPtr& other)
    {
        if (other.holder_ != nullptr && other.holder_->getObject() != nullptr) {
            holder_ = other.holder_;
            holder_->addRef();
            ZEL_ASSERT(holder_->getCount() != 0);
        } else {
            take(nullptr);
        }
    }

    void release()
    {
        if (holder_ == nullptr)
            return;
        CCountHolder* holder = holder_;
        holder_ = nullptr;
        if (holder->release()) {
            delete static_cast<T*>(holder->getObject());
            delete holder;
        }
    }

    CCountHolder* holder_ = nullptr;
};

} // namespace MMU

#pragma once

#include <cstdint>

#include "ui/uif/cuifsmallobject.h"

namespace UIF {

// The reference count of every shared object of the widget framework. An
// object is owned by nobody until its first addRef; whoever stores a pointer
// to it takes a reference and releases it when replacing or dropping the
// pointer. The last release deletes the object.
class IUIFReferenceCounted : public CUIFSmallObject {
public:
    // Reports a count other than 0: the object is still referenced.
    virtual ~IUIFReferenceCounted();

    virtual void addRef();
    // On a count of 0 a report, and nothing is deleted.
    virtual void release();
    // Deletes the object when its count is 0; a referenced object is
    // reported and kept, since its holders still use it.
    virtual void destroyUnreferenced();

    std::int32_t getRefCount() const { return mRefCount; }

protected:
    IUIFReferenceCounted() = default;
    // A copy is a new object: nobody holds it yet.
    IUIFReferenceCounted(const IUIFReferenceCounted&) {}
    IUIFReferenceCounted& operator=(const IUIFReferenceCounted&) { return *this; }

private:
    std::int32_t mRefCount = 0;
};

// Replaces held by value: a reference to value, the old one released; the
// same object again changes nothing.
template <class T> void assignReference(T*& held, T* value)
{
    if (held == value)
        return;
    if (value != nullptr)
        value->addRef();
    T* old = held;
    held = value;
    if (old != nullptr)
        old->release();
}

// Drops held: its reference released, held none.
template <class T> void dropReference(T*& held)
{
    T* old = held;
    held = nullptr;
    if (old != nullptr)
        old->release();
}

} // namespace UIF

#pragma once

namespace UEPI {

// Scoped holder of one reference to a counted iterator.
template <class TIterator> class CIteratorAccess {
public:
    CIteratorAccess() = default;
    explicit CIteratorAccess(TIterator iterator) { assign(iterator); }
    ~CIteratorAccess() { assign(nullptr); }
    CIteratorAccess(const CIteratorAccess&) = delete;
    CIteratorAccess& operator=(const CIteratorAccess&) = delete;

    // Releases the old iterator and takes a reference on the new one; the
    // same iterator changes nothing.
    void assign(TIterator iterator)
    {
        if (iterator == mIterator)
            return;
        if (iterator != nullptr)
            iterator->addRef();
        TIterator old = mIterator;
        mIterator = iterator;
        if (old != nullptr)
            old->release();
    }
    CIteratorAccess& operator=(TIterator iterator)
    {
        assign(iterator);
        return *this;
    }

    TIterator get() const { return mIterator; }
    TIterator operator->() const { return mIterator; }
    explicit operator bool() const { return mIterator != nullptr; }

private:
    TIterator mIterator = nullptr;
};

} // namespace UEPI

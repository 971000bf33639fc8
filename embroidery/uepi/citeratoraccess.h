#pragma once

namespace UEPI {

// Scoped holder of one reference to a counted iterator.
template <class TIterator>
class CIteratorAccess {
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
        if (iterator == m_iterator)
            return;
        if (iterator != nullptr)
            iterator->addRef();
        TIterator old = m_iterator;
        m_iterator = iterator;
        if (old != nullptr)
            old->release();
    }
    CIteratorAccess& operator=(TIterator iterator)
    {
        assign(iterator);
        return *this;
    }

    TIterator get() const { return m_iterator; }
    TIterator operator->() const { return m_iterator; }
    explicit operator bool() const { return m_iterator != nullptr; }

private:
    TIterator m_iterator = nullptr;
};

} // namespace UEPI

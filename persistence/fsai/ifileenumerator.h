#pragma once

#include "persistence/fsai/cfileinfo.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace FSAI {

// A folder listing. Reference counted: the object deletes itself when the
// last reference goes; hold it through CFileEnumeratorPtr.
class IFileEnumerator {
public:
    IFileEnumerator() = default;
    IFileEnumerator(const IFileEnumerator&) = delete;
    IFileEnumerator& operator=(const IFileEnumerator&) = delete;
    virtual ~IFileEnumerator() = default;

    // The current entry, then steps to the next one; an empty info when
    // there is none.
    virtual CFileInfo getNext() = 0;
    // True while the last search step found an entry.
    virtual bool hasMore() const = 0;

    void addRef() { m_count.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    // 32 bits so that many holders cannot wrap it.
    std::atomic<std::uint32_t> m_count{0};
};

// Counted reference to an enumerator.
class CFileEnumeratorPtr {
public:
    CFileEnumeratorPtr() = default;
    explicit CFileEnumeratorPtr(IFileEnumerator* e) : m_p(e)
    {
        if (m_p)
            m_p->addRef();
    }
    CFileEnumeratorPtr(const CFileEnumeratorPtr& o) : m_p(o.m_p)
    {
        if (m_p)
            m_p->addRef();
    }
    CFileEnumeratorPtr(CFileEnumeratorPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    CFileEnumeratorPtr& operator=(CFileEnumeratorPtr o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    ~CFileEnumeratorPtr()
    {
        if (m_p)
            m_p->release();
    }

    IFileEnumerator* get() const { return m_p; }
    IFileEnumerator* operator->() const { return m_p; }
    IFileEnumerator& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    IFileEnumerator* m_p = nullptr;
};

} // namespace FSAI

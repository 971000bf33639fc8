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

    void addRef() { mCount.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    // 32 bits so that many holders cannot wrap it.
    std::atomic<std::uint32_t> mCount { 0 };
};

// Counted reference to an enumerator.
class CFileEnumeratorPtr {
public:
    CFileEnumeratorPtr() = default;
    explicit CFileEnumeratorPtr(IFileEnumerator* e)
        : mP(e)
    {
        if (mP)
            mP->addRef();
    }
    CFileEnumeratorPtr(const CFileEnumeratorPtr& o)
        : mP(o.mP)
    {
        if (mP)
            mP->addRef();
    }
    CFileEnumeratorPtr(CFileEnumeratorPtr&& o) noexcept
        : mP(std::exchange(o.mP, nullptr))
    {
    }
    CFileEnumeratorPtr& operator=(CFileEnumeratorPtr o) noexcept
    {
        std::swap(mP, o.mP);
        return *this;
    }
    ~CFileEnumeratorPtr()
    {
        if (mP)
            mP->release();
    }

    IFileEnumerator* get() const { return mP; }
    IFileEnumerator* operator->() const { return mP; }
    IFileEnumerator& operator*() const { return *mP; }
    explicit operator bool() const { return mP != nullptr; }

private:
    IFileEnumerator* mP = nullptr;
};

} // namespace FSAI

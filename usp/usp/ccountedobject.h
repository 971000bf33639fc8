#pragma once

#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/cthreadbinding.h"

#include <cstdint>
#include <limits>

namespace USP {

// Where the misuse of a count is reported: the source name and the line of
// each fault.
struct CCountSource {
    const char* source;
    // A reference added at the top of the count (the count of a destroyed
    // object reads as all ones).
    std::int32_t overflowLine;
    // A missing object released.
    std::int32_t nullLine;
    // An object released that nobody holds.
    std::int32_t zeroLine;
    // An object destroyed while it is referenced.
    std::int32_t destroyLine;
};

// The plain intrusive count of the element model's shared objects, checked
// against its owning thread (CThreadBinding). Misuse is an assertion report
// that leaves the count as it is: the count never wraps.
template <class Count> class CRefCounter {
public:
    CRefCounter() = default;
    // A copied object is a new one, with no references.
    CRefCounter(const CRefCounter&) {}
    CRefCounter& operator=(const CRefCounter&) { return *this; }
    // A destroyed object's count reads as all ones (-1 as a signed count),
    // so that a late reference is reported. The store must survive the end
    // of the object's life.
    ~CRefCounter() { *static_cast<volatile Count*>(&mCount) = std::numeric_limits<Count>::max(); }

    void add(const CCountSource& where)
    {
        mBinding.check();
        if (mCount == std::numeric_limits<Count>::max()) {
            TCSI::assertFailed(where.source, where.overflowLine);
            return;
        }
        ++mCount;
    }

    // True when the last reference went.
    bool drop(const CCountSource& where)
    {
        mBinding.check();
        if (mCount == 0) {
            TCSI::assertFailed(where.source, where.zeroLine);
            return false;
        }
        return --mCount == 0;
    }

    void checkUnreferenced(const CCountSource& where) const
    {
        if (mCount != 0)
            TCSI::assertFailed(where.source, where.destroyLine);
    }

    Count get() const { return mCount; }
    void handOver() { mBinding.handOver(); }

private:
    Count mCount = 0;
    CThreadBinding mBinding;
};

// The counting of a shared object of class T that deletes itself with its
// last reference. T states where misuse is reported as
// "static constexpr CCountSource kCountSource". A new object has no
// references: its first holder adds one.
template <class T, class Count = std::uint16_t> class CCountedObject {
public:
    void addRef() { mRefs.add(T::kCountSource); }
    void release()
    {
        if (mRefs.drop(T::kCountSource))
            delete static_cast<T*>(this);
    }
    // For holders of a plain pointer that may be missing: releasing no
    // object is a fault of the caller.
    static void release(T* object)
    {
        if (object == nullptr) {
            TCSI::assertFailed(T::kCountSource.source, T::kCountSource.nullLine);
            return;
        }
        object->release();
    }

    Count getRefCount() const { return mRefs.get(); }
    // Before another thread takes the object (CThreadBinding).
    void handOver() { mRefs.handOver(); }

protected:
    CCountedObject() = default;
    CCountedObject(const CCountedObject&) = default;
    CCountedObject& operator=(const CCountedObject&) = default;
    ~CCountedObject() { mRefs.checkUnreferenced(T::kCountSource); }

private:
    CRefCounter<Count> mRefs;
};

} // namespace USP

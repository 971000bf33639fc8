/*
 * Keeps an exception's data and its reference count, on which deletion depends.
 */
#include "frame/exmi/iexception.h"

#include <utility>

#include "trace/tcsi/tcsiassert.h"

namespace EXMI {

IException::IException(std::int32_t code, std::string text, std::int32_t severity)
    : mCode(code)
    , mText(std::move(text))
    , mSeverity(severity)
{
}

IException::~IException()
{
    // An exception that was never referenced has a count of 0 and passes.
    if (mRefCount.load(std::memory_order_acquire) != 0)
        TCSI::assertFailed("iexception", 36);
}

void IException::addRef() const { mRefCount.fetch_add(1, std::memory_order_relaxed); }

void IException::release() const
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

} // namespace EXMI

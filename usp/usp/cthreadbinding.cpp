/*
 * Ties an object to one thread in debug builds and asserts on a check from another; with NDEBUG
 * the same calls do nothing.
 */
#include "usp/usp/cthreadbinding.h"

#include "frame/ossi/chandoverscope.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"

namespace USP {

#ifndef NDEBUG

CThreadBinding::CThreadBinding()
    : mOwner(OSSI::getCurrentThreadId())
{
    OSSI::CHandOverScope::made(&mOwner);
}

// The scope was given the address of mOwner and must forget it before the member ends.
CThreadBinding::~CThreadBinding() { OSSI::CHandOverScope::gone(&mOwner); }

void CThreadBinding::check()
{
    const std::uint32_t current = OSSI::getCurrentThreadId();
    if (mOwner == kNoOwner) {
        mOwner = current;
        // Taken under a scope, it is given up again when the scope closes.
        OSSI::CHandOverScope::made(&mOwner);
    }
    ZEL_ASSERT(mOwner == current);
}

void CThreadBinding::handOver() { mOwner = kNoOwner; }

#else

CThreadBinding::CThreadBinding() = default;
void CThreadBinding::check() {}
void CThreadBinding::handOver() {}

#endif

} // namespace USP

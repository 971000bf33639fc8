#include "usp/usp/cthreadbinding.h"

#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"

namespace USP {

#ifndef NDEBUG

CThreadBinding::CThreadBinding()
    : m_owner(OSSI::getCurrentThreadId())
{
}

void CThreadBinding::check()
{
    const std::uint32_t current = OSSI::getCurrentThreadId();
    if (m_owner == kNoOwner)
        m_owner = current;
    ZEL_ASSERT(m_owner == current);
}

void CThreadBinding::handOver()
{
    m_owner = kNoOwner;
}

#else

CThreadBinding::CThreadBinding() = default;
void CThreadBinding::check() {}
void CThreadBinding::handOver() {}

#endif

} // namespace USP

#include "io/pfe/cdigitalinputpoint.h"

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "io/pfe/cattribute.h"

namespace PFE {

bool CDigitalInputPoint::getValue(std::int32_t& value)
{
    BTI::CScopedLock guard(networkLock());
    value = truncateToLong(getCachedValue());
    return true;
}

bool CDigitalInputPoint::registerInterruptCB(IOPI::IInterruptCB* callback)
{
    BTI::CScopedLock guard(networkLock());
    mInterruptCB = callback;
    return true;
}

bool CDigitalInputPoint::unregisterInterruptCB(IOPI::IInterruptCB* callback)
{
    BTI::CScopedLock guard(networkLock());
    if (callback != mInterruptCB)
        return false;
    mInterruptCB = nullptr;
    return true;
}

void CDigitalInputPoint::onValueChanged(double) { interruptAfterUpdate(&mInterruptCB); }

void CDigitalInputPointWithAutoDelete::resolveOperands()
{
    CDigitalInputPoint::resolveOperands();
    if (const CAttribute* mask = getAttribute("AutoDeleteMask"))
        mAutoDeleteMask = mask->getUnsigned();
}

bool CDigitalInputPointWithAutoDelete::getValue(std::int32_t& value)
{
    BTI::CScopedLock guard(networkLock());
    const auto level = static_cast<std::uint32_t>(truncateToLong(CExpression::getValue()));
    value = static_cast<std::int32_t>((level & ~mAutoDeleteMask) | mLatchedBits);
    mLatchedBits = 0;
    return true;
}

void CDigitalInputPointWithAutoDelete::onValueChanged(double value)
{
    mLatchedBits |= static_cast<std::uint32_t>(truncateToLong(value)) & mAutoDeleteMask;
}

} // namespace PFE

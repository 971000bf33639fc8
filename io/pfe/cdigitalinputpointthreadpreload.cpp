#include "io/pfe/cdigitalinputpointthreadpreload.h"

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"

namespace PFE {

double CDigitalInputPointThreadPreload::calculate()
{
    const double previous = getCachedValue();
    const double next = COutputExpression::calculate();
    // A negative or NaN value sets no bit.
    if (next > 0.0) {
        mLatch |= kHigh;
        if (previous == 0.0)
            mLatch |= kRising;
    } else if (next == 0.0) {
        mLatch |= kLow;
        if (previous > 0.0)
            mLatch |= kFalling;
    }
    return next;
}

bool CDigitalInputPointThreadPreload::getValue(std::int32_t& value)
{
    BTI::CScopedLock guard(networkLock());
    const double level = getCachedValue();
    value = static_cast<std::int32_t>((static_cast<std::uint32_t>(truncateToLong(level)) & 1u) | mLatch);
    mLatch = level == 0.0 ? kLow : kHigh;
    return true;
}

bool CDigitalInputPointThreadPreload::registerInterruptCB(IOPI::IInterruptCB* callback)
{
    BTI::CScopedLock guard(networkLock());
    mInterruptCB = callback;
    return true;
}

bool CDigitalInputPointThreadPreload::unregisterInterruptCB(IOPI::IInterruptCB* callback)
{
    BTI::CScopedLock guard(networkLock());
    if (callback != mInterruptCB)
        return false;
    mInterruptCB = nullptr;
    return true;
}

void CDigitalInputPointThreadPreload::onValueChanged(double) { interruptAfterUpdate(&mInterruptCB); }

} // namespace PFE

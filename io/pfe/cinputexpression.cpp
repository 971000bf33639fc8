/*
 * Holds a value set from outside under the network lock: resolving seeds it, and each later change
 * is stored first and then passed on by an update.
 */
#include "io/pfe/cinputexpression.h"

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "io/pfe/cattribute.h"

namespace PFE {

void CInputExpression::resolveOperands()
{
    if (const CAttribute* initial = getAttribute("InitialValue"))
        mStoredValue = initial->getFloat();
    // Must follow InitialValue, so that a saved value replaces the attribute's.
    loadSavedValue(mStoredValue);
}

void CInputExpression::onMessage(const PFEI::CMsgPFESaveItemValues&) { saveValue(); }

double CInputExpression::getStoredValue() const
{
    BTI::CScopedLock guard(networkLock());
    return mStoredValue;
}

void CInputExpression::setStoredValue(double value)
{
    {
        BTI::CScopedLock guard(networkLock());
        mStoredValue = value;
    }
    // Outside the store's lock, so that the update's callbacks run unlocked.
    triggerUpdate();
}

} // namespace PFE

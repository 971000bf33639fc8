/*
 * Ties a panel item to a stored network value: only messages carrying the id read while resolving
 * reach setStoredValue.
 */
#include "io/pfe/cinputitem.h"

namespace PFE {

void CInputItem::resolveOperands()
{
    CInputExpression::resolveOperands();
    readItemId(*this);
}

void CInputItem::initialize(SYMI::CConfirmationTokenPtr token)
{
    // Needs resolveOperands first, because the subscription is made for mItemId.
    PFEI::subscribeChangeItemValue(
        static_cast<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver*>(this), mItemId, true);
    announce(false, std::string(), 0.0, 0.0, 0.0, 0.0, std::string());
    token.reset();
}

void CInputItem::onChangeItemValue(const std::string& itemId, double value)
{
    if (itemId != mItemId)
        return;
    setStoredValue(value);
}

} // namespace PFE

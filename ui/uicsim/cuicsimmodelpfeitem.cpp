#include "ui/uicsim/cuicsimmodelpfeitem.h"

namespace UICSim {

CUICSimModelPFEItem::CUICSimModelPFEItem(std::string itemName)
    : mItemName(std::move(itemName))
{
    setItemIdFilter(mItemName);
    PFEI::subscribeItemValueChanged(this, mItemName, true);
}

CUICSimModelPFEItem::~CUICSimModelPFEItem() { PFEI::subscribeItemValueChanged(this, mItemName, false); }

void CUICSimModelPFEItem::setValue(float value)
{
    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender::send(mItemName, static_cast<double>(value));
}

void CUICSimModelPFEItem::onMessage(const PFEI::CMsgPFEItemValueChanged& message)
{
    if (message.mValue == mItemValue)
        return;
    mItemValue = message.mValue;
    notifyListeners();
}

void CUICSimModelPFEItem::onInitialized(const PFEI::CMsgPFEItemInitialized& message)
{
    if (message.mFactor == 0.0 || message.mItemId != mItemName)
        return;
    mItemValue = message.mValue;
    mItemFactor = message.mFactor;
    // A range set by the layout stays.
    if (getMin() == 0.0F && getMax() == 1.0F) {
        setMin(static_cast<float>(message.mRangeMin));
        setMax(static_cast<float>(message.mRangeMax));
    }
    notifyListeners();
}

} // namespace UICSim

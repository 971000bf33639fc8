#include "io/pfe/coutputitem.h"

#include "io/pfe/cattribute.h"

namespace PFE {

namespace {

    double floatOf(CExpression& expression, const char* key, double fallback)
    {
        const CAttribute* attribute = expression.getAttribute(key);
        return attribute != nullptr ? attribute->getFloat() : fallback;
    }

    std::string stringOf(CExpression& expression, const char* key)
    {
        const CAttribute* attribute = expression.getAttribute(key);
        return attribute != nullptr ? attribute->getString() : std::string();
    }

} // namespace

void COutputItem::resolveOperands()
{
    COutputExpression::resolveOperands();
    readItemId(*this);
    mDescription = stringOf(*this, "Description");
    mFactor = floatOf(*this, "Factor", mFactor);
    mRangeMin = floatOf(*this, "RangeMin", mRangeMin);
    mRangeMax = floatOf(*this, "RangeMax", mRangeMax);
    mUnit = stringOf(*this, "Unit");
}

void COutputItem::initialize(SYMI::CConfirmationTokenPtr token)
{
    announce(true, mDescription, getValue(), mFactor, mRangeMin, mRangeMax, mUnit);
    mAnnounced.store(true);
    token.reset();
}

void COutputItem::onValueChanged(double value)
{
    if (mAnnounced.load())
        PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender::send(mItemId, value);
}

} // namespace PFE

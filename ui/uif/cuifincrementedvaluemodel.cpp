/*
 * Combines one or two source models and a constant into a single value model, asking the sources
 * at each call instead of storing a result. Value and range are sums, the active, enabled and
 * selected flags hold if either source has them, and the bitmap provider comes from the first
 * source alone.
 */
#include "ui/uif/cuifincrementedvaluemodel.h"

namespace UIF {

CUIFIncrementedValueModel::CUIFIncrementedValueModel(CUIFValueModel* first, CUIFValueModel* second)
    : mFirst(first, this)
    , mSecond(second, this)
    , mIncrement(0.0F)
{
}

CUIFIncrementedValueModel::CUIFIncrementedValueModel(CUIFValueModel* first, float increment)
    : mFirst(first, this)
    , mSecond(nullptr, this)
    , mIncrement(increment)
{
}

float CUIFIncrementedValueModel::getValue()
{
    return mIncrement + (mFirst ? mFirst->getValue() : 0.0F) + (mSecond ? mSecond->getValue() : 0.0F);
}

float CUIFIncrementedValueModel::getMax()
{
    // Without the first model the maximum is 0, whatever the increment is; getMin() does the same.
    if (!mFirst)
        return 0.0F;
    return mFirst->getMax() + mIncrement + (mSecond ? mSecond->getMax() : 0.0F);
}

float CUIFIncrementedValueModel::getMin()
{
    if (!mFirst)
        return 0.0F;
    return mFirst->getMin() + mIncrement + (mSecond ? mSecond->getMin() : 0.0F);
}

IUIFBitmapProvider* CUIFIncrementedValueModel::getBitmapProvider()
{
    return mFirst ? mFirst->getBitmapProvider() : nullptr;
}

bool CUIFIncrementedValueModel::isActive()
{
    return (mFirst && mFirst->isActive()) || (mSecond && mSecond->isActive());
}

bool CUIFIncrementedValueModel::isEnabled()
{
    return (mFirst && mFirst->isEnabled()) || (mSecond && mSecond->isEnabled());
}

bool CUIFIncrementedValueModel::isSelected()
{
    return (mFirst && mFirst->isSelected()) || (mSecond && mSecond->isSelected());
}

bool CUIFIncrementedValueModel::isVisible()
{
    // With both models present, one visible source is enough.
    return !mFirst || mFirst->isVisible() || (mSecond && mSecond->isVisible());
}

} // namespace UIF

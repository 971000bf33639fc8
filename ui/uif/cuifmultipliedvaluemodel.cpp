/*
 * The numbers are worked out from the sources at call time and nothing is cached. One formula
 * serves both constructors: with a second model the factor is 1, and with a constant factor the
 * second source is empty and drops out. Without the first source the value and both ends of the
 * range are 0.
 */
#include "ui/uif/cuifmultipliedvaluemodel.h"

namespace UIF {

CUIFMultipliedValueModel::CUIFMultipliedValueModel(CUIFValueModel* source, CUIFValueModel* second)
    : mSource(source, this)
    , mSecond(second, this)
    , mFactor(1.0F)
{
}

CUIFMultipliedValueModel::CUIFMultipliedValueModel(CUIFValueModel* source, float factor)
    : mSource(source, this)
    , mSecond(nullptr, this)
    , mFactor(factor)
{
}

IUIFBitmapProvider* CUIFMultipliedValueModel::getBitmapProvider()
{
    return mSource ? mSource->getBitmapProvider() : nullptr;
}

float CUIFMultipliedValueModel::getMax()
{
    if (!mSource)
        return 0.0F;
    // A negative factor turns the source's range over.
    const float result = (mFactor > 0.0F ? mSource->getMax() : mSource->getMin()) * mFactor;
    return mSecond ? result * mSecond->getMax() : result;
}

float CUIFMultipliedValueModel::getMin()
{
    if (!mSource)
        return 0.0F;
    // For a source range of 2 to 10 and a factor of -3, the minimum is 10 * -3 = -30 and the
    // maximum 2 * -3 = -6.
    const float result = (mFactor > 0.0F ? mSource->getMin() : mSource->getMax()) * mFactor;
    return mSecond ? result * mSecond->getMin() : result;
}

float CUIFMultipliedValueModel::getValue()
{
    if (!mSource)
        return 0.0F;
    const float result = mSource->getValue() * mFactor;
    return mSecond ? result * mSecond->getValue() : result;
}

bool CUIFMultipliedValueModel::isActive()
{
    return (mSource && mSource->isActive()) || (mSecond && mSecond->isActive());
}

bool CUIFMultipliedValueModel::isEnabled()
{
    return (mSource && mSource->isEnabled()) || (mSecond && mSecond->isEnabled());
}

bool CUIFMultipliedValueModel::isSelected()
{
    return (mSource && mSource->isSelected()) || (mSecond && mSecond->isSelected());
}

bool CUIFMultipliedValueModel::isVisible()
{
    // Without a first source the view counts as visible, unlike the other flags, which then depend
    // on the second source.
    if (!mSource)
        return true;
    return mSource->isVisible() || (mSecond && mSecond->isVisible());
}

} // namespace UIF

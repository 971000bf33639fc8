/*
 * Passes on a source's value and range, and reports as active whether that value has left a band
 * between two limits.
 */
#include "ui/uif/cuifvaluemodelrangecheck.h"

#include <cmath>

namespace UIF {

CUIFValueModelRangeCheck::CUIFValueModelRangeCheck(CUIFValueModel* source, float upper, float lower)
    : mSource(source, this)
    , mUpper(upper)
    , mLower(lower)
{
}

float CUIFValueModelRangeCheck::getValue() { return mSource ? mSource->getValue() : 0.0F; }

float CUIFValueModelRangeCheck::getMax() { return mSource ? mSource->getMax() : 0.0F; }

float CUIFValueModelRangeCheck::getMin() { return mSource ? mSource->getMin() : 0.0F; }

bool CUIFValueModelRangeCheck::isEnabled() { return mSource && mSource->isEnabled(); }

bool CUIFValueModelRangeCheck::isSelected() { return mSource && mSource->isSelected(); }

bool CUIFValueModelRangeCheck::isVisible() { return !mSource || mSource->isVisible(); }

bool CUIFValueModelRangeCheck::isActive()
{
    if (!mSource)
        return false;
    const float value = mSource->getValue();
    // Adding half away from zero before truncating turns 2.5 into 3 and -2.5 into -3.
    const float rounded = std::trunc(value < 0.0F ? value - 0.5F : value + 0.5F);
    // With limits 3 and 10, a value of 9.5 rounds to 10 and is active, while 2.5 rounds to 3 and
    // is not.
    return rounded >= mUpper || rounded < mLower;
}

} // namespace UIF

#include "io/pfe/cclutch.h"

#include "io/pfe/cattribute.h"

namespace PFE {

void CClutch::resolveOperands()
{
    if (const CAttribute* initial = getAttribute("InitialValue"))
        mInitialValue = initial->getFloat();
    loadSavedValue(mInitialValue);
    if (const CAttribute* minimum = getAttribute("MinValue"))
        mMinValue = minimum->getFloat();
    if (const CAttribute* maximum = getAttribute("MaxValue"))
        mMaxValue = maximum->getFloat();
    mDeclutch = useOperand("InputDeclutch");
    mInput = useOperand("InputValue");
}

double CClutch::calculate()
{
    const double input = mInput != nullptr ? mInput->getValue() : 0.0;
    if (mFirst) {
        mOutput = mInitialValue;
        mFirst = false;
    } else if (mDeclutch == nullptr || isEqual(mDeclutch->getValue(), 0.0)) {
        double step = input - mLastInput;
        if (step > 0.5)
            step -= 1.0;
        else if (step <= -0.5)
            step += 1.0;
        mOutput += step;
        if (!isEqual(mMinValue, mMaxValue)) {
            if (mOutput < mMinValue)
                mOutput = mMinValue;
            else if (mOutput > mMaxValue)
                mOutput = mMaxValue;
        }
        if (mOutput >= 1.0)
            mOutput -= 1.0;
        else if (mOutput < 0.0)
            mOutput += 1.0;
    }
    mLastInput = input;
    return mOutput;
}

void CClutch::onMessage(const PFEI::CMsgPFESaveItemValues&) { saveValue(); }

} // namespace PFE

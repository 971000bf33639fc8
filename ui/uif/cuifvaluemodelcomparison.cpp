/*
 * Reduces a source value model to 0 or 1 by comparing one of its quantities with a constant. The
 * object holds a reference to the source and listens to it from construction to destruction,
 * passing each notification on to its own listeners. The result is computed at each reading and
 * not stored.
 */
#include "ui/uif/cuifvaluemodelcomparison.h"

namespace UIF {

CUIFValueModelComparison::CUIFValueModelComparison(
    CUIFValueModel* source, std::int32_t comparison, float constant, std::int32_t quantity)
    : mComparison(comparison)
    , mQuantity(quantity)
    , mConstant(constant)
{
    assignReference(mSource, source);
    if (mSource != nullptr)
        mSource->addListener(this);
}

CUIFValueModelComparison::~CUIFValueModelComparison()
{
    if (mSource != nullptr) {
        // Listening ends before the reference is dropped, because that reference may be the last
        // one keeping the source alive.
        mSource->removeListener(this);
        dropReference(mSource);
    }
}

float CUIFValueModelComparison::quantity()
{
    // Needs a source; getValue tests for one before calling.
    switch (mQuantity) {
    case 1:
        return mSource->getMin();
    case 2:
        return mSource->getMax();
    case 3:
        return mSource->getValue();
    case 4:
        return mSource->getDefault();
    default:
        // An unknown quantity still takes part in the comparison as 0: with comparison 6 and
        // constant 5 the result is 1.
        return 0.0F;
    }
}

float CUIFValueModelComparison::getValue()
{
    if (mSource == nullptr)
        return 0.0F;
    const float q = quantity();
    bool holds = false;
    switch (mComparison) {
    case 1:
        // The comparison is exact, without the tolerance a computed fraction might need.
        holds = q == mConstant;
        break;
    case 2:
        holds = q != mConstant;
        break;
    case 3:
        holds = q > mConstant;
        break;
    case 4:
        holds = q >= mConstant;
        break;
    case 5:
        holds = q < mConstant;
        break;
    case 6:
        holds = q <= mConstant;
        break;
    default:
        break;
    }
    return holds ? 1.0F : 0.0F;
}

IUIFBitmapProvider* CUIFValueModelComparison::getBitmapProvider()
{
    return mSource != nullptr ? mSource->getBitmapProvider() : nullptr;
}

bool CUIFValueModelComparison::isActive() { return mSource != nullptr && mSource->isActive(); }

bool CUIFValueModelComparison::isEnabled() { return mSource != nullptr && mSource->isEnabled(); }

bool CUIFValueModelComparison::isSelected() { return mSource != nullptr && mSource->isSelected(); }

bool CUIFValueModelComparison::isVisible() { return mSource == nullptr || mSource->isVisible(); }

void CUIFValueModelComparison::modelChanged() { notifyListeners(); }

} // namespace UIF

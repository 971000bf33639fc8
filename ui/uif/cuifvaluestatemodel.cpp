/*
 * Joins two models into one: the value, its range, items, picture, text and enabled state come
 * from the first, the active, selected and visible states from the second. Calls are forwarded as
 * they come and nothing is cached. Where a model is null, its side answers 0, null or false.
 */
#include "ui/uif/cuifvaluestatemodel.h"

#include "frame/ossi/ossiassert.h"

namespace UIF {

CUIFValueStateModel::CUIFValueStateModel(CUIFValueModel* value, CUIFPresentationModel* state)
    : mValue(value, this)
    , mState(state, this)
{
    if (value == nullptr)
        ::OSSI::assertFailed("cuifvaluestatemodel", 39);
    if (state == nullptr)
        ::OSSI::assertFailed("cuifvaluestatemodel", 40);
}

IUIFBitmapProvider* CUIFValueStateModel::getBitmapProvider() { return mValue ? mValue->getBitmapProvider() : nullptr; }

IUIFTextProvider* CUIFValueStateModel::getTextProvider() { return mValue ? mValue->getTextProvider() : nullptr; }

const char* CUIFValueStateModel::getHelpId() { return mValue ? mValue->getHelpId() : nullptr; }

// Enabled follows the value model, unlike the other states, so a disabled state model does not
// disable this one.
bool CUIFValueStateModel::isEnabled() { return mValue && mValue->isEnabled(); }

bool CUIFValueStateModel::isActive() { return mState && mState->isActive(); }

bool CUIFValueStateModel::isSelected() { return mState && mState->isSelected(); }

bool CUIFValueStateModel::isVisible() { return mState && mState->isVisible(); }

float CUIFValueStateModel::getDefault() { return mValue ? mValue->getDefault() : 0.0F; }

float CUIFValueStateModel::getMax() { return mValue ? mValue->getMax() : 0.0F; }

float CUIFValueStateModel::getMin() { return mValue ? mValue->getMin() : 0.0F; }

CUIFPresentationModel* CUIFValueStateModel::getItemModel(float value)
{
    return mValue ? mValue->getItemModel(value) : nullptr;
}

// Forwarded separately from getValue, because the value model may show a number that differs from
// its value.
float CUIFValueStateModel::getDisplayValue() { return mValue ? mValue->getDisplayValue() : 0.0F; }

CUIFPresentationModel* CUIFValueStateModel::getCurrentItemModel()
{
    return mValue ? mValue->getCurrentItemModel() : nullptr;
}

float CUIFValueStateModel::getValue() { return mValue ? mValue->getValue() : 0.0F; }

void CUIFValueStateModel::setValue(float value)
{
    // Without a value model the new value is dropped.
    if (mValue)
        mValue->setValue(value);
}

} // namespace UIF

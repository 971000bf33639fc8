/*
 * Gives value models their neutral base behaviour and a number provider that is made on demand.
 * The display value and the current item are both derived from getValue, so they follow a subclass
 * that overrides it.
 */
#include "ui/uif/cuifvaluemodel.h"

namespace UIF {

float CUIFValueModel::CUIFNumericValueProvider::getValue()
{
    return mModel != nullptr ? mModel->getDisplayValue() : 0.0F;
}

CUIFValueModel::~CUIFValueModel()
{
    if (mNumericValueProvider != nullptr) {
        // Others may still hold references to the provider, so it must forget the model before the
        // model's own reference is dropped.
        mNumericValueProvider->detach();
        dropReference(mNumericValueProvider);
    }
}

IUIFNumericValueProvider* CUIFValueModel::getNumericValueProvider()
{
    if (mNumericValueProvider == nullptr)
        assignReference(mNumericValueProvider, new CUIFNumericValueProvider(this));
    return mNumericValueProvider;
}

float CUIFValueModel::getDefault() { return 0.0F; }

float CUIFValueModel::getMax() { return 0.0F; }

float CUIFValueModel::getMin() { return 0.0F; }

CUIFPresentationModel* CUIFValueModel::getItemModel(float) { return nullptr; }

float CUIFValueModel::getDisplayValue() { return getValue(); }

CUIFPresentationModel* CUIFValueModel::getCurrentItemModel() { return getItemModel(getValue()); }

float CUIFValueModel::getValue() { return 0.0F; }

void CUIFValueModel::setValue(float) {}

void CUIFValueModel::setDefault(float) {}

void CUIFValueModel::setMax(float) {}

void CUIFValueModel::setMin(float) {}

} // namespace UIF

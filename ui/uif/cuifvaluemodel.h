#pragma once

#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/iuifnumericvalueprovider.h"

namespace UIF {

// A presentation model with a float value, a range and a default. The base
// reads 0 everywhere and keeps nothing it is given.
class CUIFValueModel : public CUIFPresentationModel {
public:
    // The model's value as a number to show: its display value. It holds
    // the model without a reference (the model owns it) and reads 0 once
    // the model is gone.
    class CUIFNumericValueProvider : public IUIFNumericValueProvider {
    public:
        explicit CUIFNumericValueProvider(CUIFValueModel* model)
            : mModel(model)
        {
        }
        float getValue() override;
        void detach() { mModel = nullptr; }

    private:
        CUIFValueModel* mModel;
    };

    ~CUIFValueModel() override;

    // Made on first request.
    IUIFNumericValueProvider* getNumericValueProvider() override;

    virtual float getDefault();
    virtual float getMax();
    virtual float getMin();
    // The presentation model of the item of that value, for lists; none.
    virtual CUIFPresentationModel* getItemModel(float value);
    virtual float getDisplayValue();
    virtual CUIFPresentationModel* getCurrentItemModel();
    virtual float getValue();
    virtual void setValue(float value);
    virtual void setDefault(float value);
    virtual void setMax(float value);
    virtual void setMin(float value);

private:
    CUIFNumericValueProvider* mNumericValueProvider = nullptr;
};

} // namespace UIF

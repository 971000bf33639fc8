#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// A read-only view of a value model scaled by a constant factor or by a
// second value model's value (range by its range). The setters keep
// nothing, so a widget cannot change it.
class CUIFMultipliedValueModel : public CUIFValueModel, public CUIFModelCB {
public:
    CUIFMultipliedValueModel(CUIFValueModel* source, CUIFValueModel* second);
    CUIFMultipliedValueModel(CUIFValueModel* source, float factor);

    IUIFBitmapProvider* getBitmapProvider() override;
    float getMax() override;
    float getMin() override;
    float getValue() override;
    bool isActive() override;
    bool isEnabled() override;
    bool isSelected() override;
    bool isVisible() override;
    void modelChanged() override { notifyListeners(); }

private:
    CUIFModelSource<CUIFValueModel> mSource;
    CUIFModelSource<CUIFValueModel> mSecond;
    float mFactor;
};

} // namespace UIF

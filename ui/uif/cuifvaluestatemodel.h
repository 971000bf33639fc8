#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// A value model whose value side is one model and whose state (active,
// selected, visible) is another's; setting the value sets the value model.
class CUIFValueStateModel : public CUIFDerivedValueModel {
public:
    // Both required.
    CUIFValueStateModel(CUIFValueModel* value, CUIFPresentationModel* state);

    IUIFBitmapProvider* getBitmapProvider() override;
    IUIFTextProvider* getTextProvider() override;
    const char* getHelpId() override;
    bool isEnabled() override;
    bool isActive() override;
    bool isSelected() override;
    bool isVisible() override;
    float getDefault() override;
    float getMax() override;
    float getMin() override;
    CUIFPresentationModel* getItemModel(float value) override;
    float getDisplayValue() override;
    CUIFPresentationModel* getCurrentItemModel() override;
    float getValue() override;
    void setValue(float value) override;

private:
    CUIFModelSource<CUIFValueModel> mValue;
    CUIFModelSource<CUIFPresentationModel> mState;
};

} // namespace UIF

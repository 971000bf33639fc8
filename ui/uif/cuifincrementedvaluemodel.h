#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// The sum of an increment and the values (and ranges) of one or two value
// models; a missing model counts 0.
class CUIFIncrementedValueModel : public CUIFDerivedValueModel {
public:
    CUIFIncrementedValueModel(CUIFValueModel* first, CUIFValueModel* second);
    CUIFIncrementedValueModel(CUIFValueModel* first, float increment);

    float getValue() override;
    float getMax() override;
    float getMin() override;
    IUIFBitmapProvider* getBitmapProvider() override;
    bool isActive() override;
    bool isEnabled() override;
    bool isSelected() override;
    // true without the first model.
    bool isVisible() override;

private:
    CUIFModelSource<CUIFValueModel> mFirst;
    CUIFModelSource<CUIFValueModel> mSecond;
    float mIncrement;
};

} // namespace UIF

#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// A value model's default plus an offset, over the source's range;
// picture, enabled, selected and visible are the source's. Without a
// source it reads 0 and is neither enabled nor visible.
class CUIFValueDefaultModel : public CUIFDerivedValueModel {
public:
    CUIFValueDefaultModel(CUIFValueModel* source, float offset);

    float getValue() override;
    float getMax() override;
    float getMin() override;
    IUIFBitmapProvider* getBitmapProvider() override;
    bool isEnabled() override;
    bool isSelected() override;
    bool isVisible() override;

private:
    CUIFModelSource<CUIFValueModel> mSource;
    float mOffset;
};

} // namespace UIF

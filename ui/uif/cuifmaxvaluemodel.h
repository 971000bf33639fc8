#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// A value model's maximum plus an offset, over the source's range; picture,
// enabled and visible are the source's. Without a source it reads 0 and is
// neither enabled nor visible.
class CUIFMaxValueModel : public CUIFDerivedValueModel {
public:
    CUIFMaxValueModel(CUIFValueModel* source, float offset);

    float getValue() override;
    float getMax() override;
    float getMin() override;
    IUIFBitmapProvider* getBitmapProvider() override;
    bool isEnabled() override;
    bool isVisible() override;

private:
    CUIFModelSource<CUIFValueModel> mSource;
    float mOffset;
};

} // namespace UIF

#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// A value model as its source, active while the source's value, rounded
// half away from zero, lies outside [lower, upper).
class CUIFValueModelRangeCheck : public CUIFDerivedValueModel {
public:
    CUIFValueModelRangeCheck(CUIFValueModel* source, float upper, float lower);

    float getValue() override;
    float getMax() override;
    float getMin() override;
    bool isEnabled() override;
    bool isSelected() override;
    // true without a source.
    bool isVisible() override;
    bool isActive() override;

private:
    CUIFModelSource<CUIFValueModel> mSource;
    float mUpper;
    float mLower;
};

} // namespace UIF

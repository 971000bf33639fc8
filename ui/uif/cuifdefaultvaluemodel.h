#pragma once

#include "ui/uif/cuifvaluemodel.h"

namespace UIF {

// A value model that keeps its value, range, default and its enabled and
// visible flags, and tells its listeners on every real change of one of
// them (a NaN always counts as a change). The value is not clamped to the
// range. It is selected while its value differs from its default; it is
// never active.
class CUIFDefaultValueModel : public CUIFValueModel {
public:
    float getDefault() override { return mDefault; }
    float getMax() override { return mMax; }
    float getMin() override { return mMin; }
    float getValue() override { return mValue; }
    void setValue(float value) override;
    void setDefault(float value) override;
    void setMax(float value) override;
    void setMin(float value) override;

    bool isSelected() override;
    bool isEnabled() override { return mEnabled; }
    bool isVisible() override { return mVisible; }
    void setEnabled(bool enabled) override;
    void setVisible(bool visible) override;

private:
    float mDefault = 0.0F;
    bool mEnabled = true;
    bool mVisible = true;
    float mMax = 1.0F;
    float mMin = 0.0F;
    float mValue = 0.0F;
};

} // namespace UIF

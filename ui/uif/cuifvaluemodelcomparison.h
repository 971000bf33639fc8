#pragma once

#include <cstdint>

#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UIF {

// A value model of 0 or 1: one quantity of a source value model compared
// with a constant. It tells its listeners whenever the source tells it,
// even when its own result stays the same.
class CUIFValueModelComparison : public CUIFValueModel, public CUIFModelCB {
public:
    // comparison: 1 equal, 2 not equal, 3 greater, 4 greater or equal,
    // 5 less, 6 less or equal (the quantity compared with the constant).
    // quantity: 1 the source's minimum, 2 its maximum, 3 its value, 4 its
    // default; any other reads 0.
    CUIFValueModelComparison(CUIFValueModel* source, std::int32_t comparison, float constant, std::int32_t quantity);
    ~CUIFValueModelComparison() override;

    // 1.0 when the comparison holds; 0.0 without a source and for an
    // unknown comparison code.
    float getValue() override;
    float getMax() override { return 1.0F; }
    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }

    IUIFBitmapProvider* getBitmapProvider() override;
    bool isActive() override;
    bool isEnabled() override;
    bool isSelected() override;
    // true without a source.
    bool isVisible() override;

    void modelChanged() override;

    CUIFValueModel* getSource() const { return mSource; }

private:
    float quantity();

    CUIFValueModel* mSource = nullptr;
    std::int32_t mComparison;
    std::int32_t mQuantity;
    float mConstant;
};

} // namespace UIF

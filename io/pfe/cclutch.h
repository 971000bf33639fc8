#pragma once

#include "io/pfe/cexpression.h"
#include "io/pfei/cmsgpfesaveitemvalues.h"

namespace PFE {

// Couples a shaft fraction (InputValue, [0, 1)) to a driven part while
// InputDeclutch is 0 and holds the part's position while it is not; the
// output is clamped to [MinValue, MaxValue] unless the two are equal, then
// wrapped into [0, 1). Its output is saved with the item values.
class CClutch : public CExpression, public PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver {
public:
    const char* getClassName() const override { return "Clutch"; }
    void resolveOperands() override;
    double calculate() override;
    void onMessage(const PFEI::CMsgPFESaveItemValues& message) override;

private:
    double mLastInput = 0.0;
    double mOutput = 0.0;
    bool mFirst = true;
    double mInitialValue = 1.0;
    double mMinValue = 0.0;
    double mMaxValue = 0.0;
    CExpression* mDeclutch = nullptr;
    CExpression* mInput = nullptr;
};

} // namespace PFE

#pragma once

#include "io/pfe/cexpression.h"
#include "io/pfei/cmsgpfesaveitemvalues.h"

namespace PFE {

// An expression whose value is set from outside the network. It starts from
// "InitialValue", or from its saved value when the registry store holds one,
// and saves its value when asked to.
class CInputExpression : public CExpression, public PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver {
public:
    bool isInput() const override { return true; }
    double calculate() override { return mStoredValue; }
    void resolveOperands() override;
    void onMessage(const PFEI::CMsgPFESaveItemValues& message) override;

    double getStoredValue() const;

protected:
    // Stores the value under the network lock and passes it on.
    void setStoredValue(double value);

    double mStoredValue = 0.0;
};

} // namespace PFE

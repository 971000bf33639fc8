#pragma once

#include "axes/pfpi/ipresserfootcontrolunit.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <memory>

namespace PARI {
class CPublicParamSetPacker;
}

namespace PFPNG1 {

// The control unit without regulation: the foot stands at a height
// proportional to the set pressure over the full travel. Reads the
// parameter set "PFP".
class CPresserFootControlUnitConst : public PFPI::IPresserFootControlUnit,
                                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    static constexpr const char* kParameterSet = "PFP";

    // fullTravelMm: the stepper's travel in mm (negative: downwards).
    explicit CPresserFootControlUnitConst(double fullTravelMm);
    ~CPresserFootControlUnitConst() override;

    bool calculate(const PCSI::CPresserFootSample& sample, float& target) override;
    void initialize(SYMI::CConfirmationTokenPtr token) override;
    bool readConfiguration() override;
    void setPressure(std::int32_t percent) override;

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    double getTargetPosition() const { return mTargetPosition; }

private:
    double mTargetPosition = 0.0;
    double mFullTravelMm;
    std::unique_ptr<PARI::CPublicParamSetPacker> mParameters;
};

} // namespace PFPNG1

#pragma once

#include "axes/pfpi/ipresserfootpressuremgr.h"

#include <memory>

namespace PARI {
class CPublicParamSetPacker;
}

namespace PFPNG1 {

class CPresserFootPressure;

// The presser-foot pressure component's manager ("PFP", 22): builds the
// state machine on its thread, reads, initialises and calibrates it, and
// stops its cycle before the end.
class CPresserFootPressureMGR : public PFPI::IPresserFootPressureMGR {
public:
    static constexpr int kOwnerId = 22;

    CPresserFootPressureMGR();
    ~CPresserFootPressureMGR() override;

    int getDefaultPriority() const override { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    // Both parts are read even when the first fails.
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPostCalibrate(SYMI::CConfirmationTokenPtr) override {}
    void doCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CPresserFootPressure* getPressure() const { return mPressure.get(); }

private:
    std::unique_ptr<CPresserFootPressure> mPressure;
    std::unique_ptr<PARI::CPublicParamSetPacker> mCalibration;
};

} // namespace PFPNG1

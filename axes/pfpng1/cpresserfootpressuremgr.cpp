/*
 * Owns the pressure state machine and the packer of its calibration set, and passes the manager's
 * life-cycle steps on to them. doCreateSubSystem() must come first: until then reading and
 * resolving report false, and the other steps pass nothing on.
 */
#include "axes/pfpng1/cpresserfootpressuremgr.h"

#include "axes/pcs/cpcsstrategyregistry.h"
#include "axes/pfpng1/cpfpstepperhandler.h"
#include "axes/pfpng1/cpresserfootpressure.h"
#include "parameters/pari/cpublicparamsetpacker.h"

namespace PFPNG1 {

CPresserFootPressureMGR::CPresserFootPressureMGR() = default;

CPresserFootPressureMGR::~CPresserFootPressureMGR()
{
    // Also runs when doTerminate() was called before; the two resets then find empty pointers and
    // do nothing.
    doTerminate();
    clearInstance(this);
}

void CPresserFootPressureMGR::doCreateSubSystem()
{
    mPressure = std::make_unique<CPresserFootPressure>(getThread());
    mCalibration = std::make_unique<PARI::CPublicParamSetPacker>(CPresserFootPressure::kCalibrationSet);
}

bool CPresserFootPressureMGR::doResolveRelations() { return mPressure != nullptr && mPressure->resolveRelations(); }

bool CPresserFootPressureMGR::doReadConfiguration()
{
    // Each result is stored first, since a single && expression would skip the calibration set
    // when the machine fails to read.
    const bool pressure = mPressure != nullptr && mPressure->readConfiguration();
    const bool calibration = mCalibration != nullptr && mCalibration->loadAndPublish();
    return pressure && calibration;
}

void CPresserFootPressureMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (mPressure != nullptr)
        mPressure->initialize(std::move(token));
}

void CPresserFootPressureMGR::doCalibrate(SYMI::CConfirmationTokenPtr token)
{
    // Goes straight to the stepper handler, which takes over the token.
    if (mPressure != nullptr)
        mPressure->getStepper().calibrateAtBoot(std::move(token));
}

void CPresserFootPressureMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    if (mPressure != nullptr)
        mPressure->stopCycle(std::move(token));
}

void CPresserFootPressureMGR::doTerminate()
{
    mPressure.reset();
    mCalibration.reset();
    // The strategies' window observers receive on this thread, which ends.
    PCS::CPCSStrategyRegistry::getInstance().stopAll();
}

} // namespace PFPNG1

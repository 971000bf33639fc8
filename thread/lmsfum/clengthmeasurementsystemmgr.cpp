/*
 * Builds and runs the length measurement subsystem: it creates the configuration, the sensitivity
 * adjust and the measurement, then resolves, configures and initializes them in that order. The
 * measurement works on the other two by reference, so they are made before it and released after
 * it. A button-hole calibration exists only on demand. Entering its sub mode starts one, and the
 * next mode change ends it.
 */
#include "thread/lmsfum/clengthmeasurementsystemmgr.h"

#include "frame/ossi/ossiassert.h"
#include "thread/lmsfum/cbuttonholecalibration.h"
#include "thread/lmsfum/clengthmeasurementsystem.h"
#include "thread/lmsfum/clmsfumconfiguration.h"
#include "thread/lmsfum/csensitivityadjust.h"

#include <utility>

namespace LMSFum {

CLengthMeasurementSystemMGR::CLengthMeasurementSystemMGR() = default;

CLengthMeasurementSystemMGR::~CLengthMeasurementSystemMGR()
{
    // The measurement holds references to the other two objects, so it goes first.
    mMeasurement.reset();
    mAdjust.reset();
    mConfiguration.reset();
    clearInstance(this);
}

void CLengthMeasurementSystemMGR::doCreateSubSystem()
{
    mConfiguration = std::make_unique<CLMSFumConfiguration>();
    mAdjust = std::make_unique<CSensitivityAdjust>();
    mMeasurement = std::make_unique<CLengthMeasurementSystem>(getThread());
    mMeasurement->setRelations(this, *mAdjust, *mConfiguration);
}

bool CLengthMeasurementSystemMGR::doResolveRelations()
{
    if (mMeasurement == nullptr || mAdjust == nullptr)
        return false;
    // Both calls run before the results are combined; a direct && would leave the adjust
    // unresolved when the measurement fails.
    const bool measurement = mMeasurement->resolve();
    const bool adjust = mAdjust->resolve();
    return measurement && adjust;
}

bool CLengthMeasurementSystemMGR::doReadConfiguration()
{
    if (mConfiguration == nullptr || mAdjust == nullptr)
        return true;
    // The adjust copies its sensitivities out of the configuration, so the configuration must be
    // loaded first.
    mConfiguration->readConfiguration();
    mAdjust->readConfiguration(*mConfiguration);
    return true;
}

void CLengthMeasurementSystemMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (mAdjust != nullptr)
        mAdjust->initialize(token);
    if (mMeasurement != nullptr)
        mMeasurement->initialize(token);
}

void CLengthMeasurementSystemMGR::doTerminate()
{
    delete std::exchange(mCalibration, nullptr);
    mMeasurement.reset();
}

void CLengthMeasurementSystemMGR::doEnterAnyRunMode(
    SYMI::ERunModes, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token)
{
    if (subMode != SYMI::ESYMISubModes::CalibrationButtonhole)
        return;
    if (mConfiguration == nullptr || mAdjust == nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    // An entry without the mode change before it ends the one before.
    if (mCalibration != nullptr)
        std::exchange(mCalibration, nullptr)->terminate(SYMI::CConfirmationTokenPtr());
    auto* calibration = new CButtonHoleCalibration(getThread(), *mConfiguration, *mAdjust);
    // The calibration frees itself after terminate, so mCalibration must be cleared whenever
    // terminate is called on it.
    calibration->setDeleteOnTerminate(true);
    mCalibration = calibration;
    calibration->start(std::move(token));
}

void CLengthMeasurementSystemMGR::doPrepareModeChange(SYMI::CConfirmationTokenPtr token)
{
    if (mCalibration != nullptr)
        std::exchange(mCalibration, nullptr)->terminate(token);
    token.reset();
}

} // namespace LMSFum

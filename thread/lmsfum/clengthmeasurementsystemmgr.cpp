#include "thread/lmsfum/clengthmeasurementsystemmgr.h"

#include "thread/lmsfum/clengthmeasurementsystem.h"
#include "thread/lmsfum/clmsfumconfiguration.h"
#include "thread/lmsfum/csensitivityadjust.h"

namespace LMSFum {

CLengthMeasurementSystemMGR::CLengthMeasurementSystemMGR() = default;

CLengthMeasurementSystemMGR::~CLengthMeasurementSystemMGR()
{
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
    const bool measurement = mMeasurement->resolve();
    const bool adjust = mAdjust->resolve();
    return measurement && adjust;
}

bool CLengthMeasurementSystemMGR::doReadConfiguration()
{
    if (mConfiguration == nullptr || mAdjust == nullptr)
        return true;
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

void CLengthMeasurementSystemMGR::doTerminate() { mMeasurement.reset(); }

} // namespace LMSFum

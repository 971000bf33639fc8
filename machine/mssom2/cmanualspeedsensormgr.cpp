#include "machine/mssom2/cmanualspeedsensormgr.h"

#include "frame/sym/csubsysteminstance.h"
#include "machine/mssom2/cmanualspeedsensor.h"

namespace MSSOM2 {

namespace {
    constinit SYM::CSubSystemInstance<CManualSpeedSensorMGR> gInstance;
} // namespace

CManualSpeedSensorMGR::CManualSpeedSensorMGR() = default;

CManualSpeedSensorMGR::~CManualSpeedSensorMGR()
{
    doTerminate();
    gInstance.clear(this);
}

void CManualSpeedSensorMGR::setInstance(CManualSpeedSensorMGR* manager) { gInstance.set(manager); }

CManualSpeedSensorMGR* CManualSpeedSensorMGR::getInstance() { return gInstance.get(); }

void CManualSpeedSensorMGR::doCreateSubSystem() { mSensor = std::make_unique<CManualSpeedSensor>(getThread()); }

bool CManualSpeedSensorMGR::doResolveRelations()
{
    if (mSensor != nullptr)
        mSensor->createObservers();
    return true;
}

bool CManualSpeedSensorMGR::doReadConfiguration() { return mSensor != nullptr && mSensor->readConfiguration(); }

void CManualSpeedSensorMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (mSensor != nullptr)
        mSensor->initialize(token);
}

void CManualSpeedSensorMGR::doTerminate() { mSensor.reset(); }

} // namespace MSSOM2

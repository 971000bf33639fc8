#include "links/vcp/cvcpmgr.h"

#include "frame/ossi/ossiassert.h"
#include "frame/sym/csubsysteminstance.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "links/vcp/cvcpcontroller.h"
#include "links/vcp/cvcpinterpreter.h"
#include "links/vcp/cvcplogger.h"
#include "links/vcp/cvcpuart.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"

namespace VCP {

namespace {

    SYM::CSubSystemInstance<CVCPMGR> gInstance;

    PDOI::IPowerDownObserver* powerDownObserver()
    {
        PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance();
        return manager != nullptr ? manager->getPowerDownObserver() : nullptr;
    }

} // namespace

CVCPMGR::CVCPMGR() = default;

CVCPMGR::~CVCPMGR()
{
    unregisterPowerDown();
    destroyObjects();
    gInstance.clear(this);
}

void CVCPMGR::registerInstance(CVCPMGR* manager) { gInstance.set(manager); }

CVCPMGR* CVCPMGR::getInstance() { return gInstance.get(); }

void CVCPMGR::doCreateSubSystem()
{
    ZEL_ASSERT(mController == nullptr);
    if (mController != nullptr)
        return;
    OMThread* thread = SYMI::ISubSystemMGR::getThread();
    mController = std::make_unique<CVCPController>(thread);
    mInterpreter = std::make_unique<CVCPInterpreter>(thread);
    mUart = std::make_unique<CVCPUART>(kUartName, thread);
    mLogger = std::make_unique<CVCPLogger>();
}

bool CVCPMGR::doResolveRelations()
{
    const bool resolved = mController == nullptr || mController->resolveRelations();
    mSupply = nullptr;
    if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance(); registry != nullptr) {
        if (registry->hasIOPoint(kSupplyName)) {
            IOPI::IDigitalOutput* output = IOPI::asDigitalOutput(registry->getIOPoint(kSupplyName));
            if (output != nullptr && output->startup() && output->enable()) {
                output->setValue(1);
                mSupply = output;
            }
        }
    }
    return resolved;
}

bool CVCPMGR::doReadConfiguration() { return mController == nullptr || mController->readConfiguration(); }

void CVCPMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    bool started = mController != nullptr && mController->initialize();
    if (started && mUart != nullptr) {
        mUart->resolveUart();
        started = mUart->startBehavior();
    }
    if (!mPowerDownRegistered) {
        if (PDOI::IPowerDownObserver* observer = powerDownObserver()) {
            observer->registerPowerDownCB(this);
            mPowerDownRegistered = true;
        }
    }
    if (!started && token.get() != nullptr)
        token->fail();
}

void CVCPMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes, SYMI::CConfirmationTokenPtr)
{
    // The link rests while the service tools and the production test own
    // the machine.
    mStopped.store(runMode == SYMI::ERunModes::Service || runMode == SYMI::ERunModes::ProductionTest);
}

void CVCPMGR::doStart()
{
    if (mController != nullptr)
        mController->start();
    if (mUart == nullptr)
        return;
    if (mStopped.load())
        mUart->stop();
    else
        mUart->start();
}

void CVCPMGR::doPrepareModeChange(SYMI::CConfirmationTokenPtr) {}

void CVCPMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr) {}

void CVCPMGR::doCalibrate(SYMI::CConfirmationTokenPtr) {}

void CVCPMGR::doPostCalibrate(SYMI::CConfirmationTokenPtr) {}

void CVCPMGR::doTerminate()
{
    if (mController != nullptr)
        mController->terminate();
    unregisterPowerDown();
    destroyObjects();
}

void CVCPMGR::onPowerDown()
{
    if (mSupply != nullptr)
        mSupply->setValue(0);
}

void CVCPMGR::destroyObjects()
{
    mController.reset();
    mInterpreter.reset();
    mUart.reset();
    mLogger.reset();
}

void CVCPMGR::unregisterPowerDown()
{
    if (!mPowerDownRegistered)
        return;
    mPowerDownRegistered = false;
    if (PDOI::IPowerDownObserver* observer = powerDownObserver())
        observer->unregisterPowerDownCB(this);
}

} // namespace VCP

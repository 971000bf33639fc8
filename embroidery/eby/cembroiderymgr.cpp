/*
 * Creates the embroidery objects and passes the subsystem steps on to them. The design and hoop
 * come from the module command manager and are registered as global instances, while the control,
 * EEPROM writer and machine observer belong to this class. Later steps look the design and manager
 * up again and mostly skip what is missing, so the machine can boot without a module command
 * manager.
 */
#include "embroidery/eby/cembroiderymgr.h"

#include "embroidery/eby/cebycontrol.h"
#include "embroidery/eby/cebymachineobserver.h"
#include "embroidery/eby/cebywritetoeeprom.h"
#include "embroidery/eby/ebytrace.h"
#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/ebyi/imodulecmdmgr.h"
#include "machine/pdoi/ipowerdownobservermgr.h"

namespace EBY {

CEmbroideryMGR::CEmbroideryMGR() = default;

CEmbroideryMGR::~CEmbroideryMGR()
{
    // In a destructor this call runs this class's own version. Doing it again after a regular
    // doTerminate is harmless, since the pointers are then null.
    doTerminate();
    EBYI::IEmbroideryMGR::clearInstance(this);
}

void CEmbroideryMGR::doCreateSubSystem()
{
    if (EBYI::IModuleCmdMgr* manager = EBYI::getModuleCmdMgr()) {
        manager->createCmdCreator();
        EBYI::IEbyDesign::setInstance(manager->createDesign(getThread()));
        EBYI::IEbyHoop::setInstance(manager->createHoop());
    }
    mControl = std::make_unique<CEbyControl>();
    mEepromWriter = std::make_unique<CEbyWriteToEeprom>();
    // The observer keeps a bare pointer to the writer, so the writer is made before it.
    mMachineObserver = std::make_unique<CEbyMachineObserver>(mEepromWriter.get(), getThread());
}

bool CEmbroideryMGR::doResolveRelations()
{
    // With no power-down manager the observer has nothing to sign on to and is dropped;
    // getMachineObserver() returns null from then on.
    if (mMachineObserver && PDOI::IPowerDownObserverMGR::getInstance() == nullptr)
        mMachineObserver.reset();
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    EBYI::IModuleCmdMgr* manager = EBYI::getModuleCmdMgr();
    // A missing design counts as success, and the manager is asked only if the design did not
    // fail.
    bool result = design != nullptr ? design->doResolveRelations() : true;
    if (result && manager != nullptr)
        result = manager->doResolveRelations();
    if (!result)
        getTraceArea().traceText(TCSI::eTraceFatalError, "pModuleCmdMgr-> or pEbyDesign->doResolveRelations() failed");
    return result;
}

bool CEmbroideryMGR::doReadConfiguration()
{
    if (!mControl)
        return false;
    bool result = mControl->loadPublicParamSet();
    EBYI::IModuleCmdMgr* manager = EBYI::getModuleCmdMgr();
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    if (manager != nullptr && design != nullptr) {
        // Both results are fetched before they are combined, so each side reads its configuration
        // even if the other or the parameter set failed.
        const bool managerRead = manager->doReadConfiguration();
        const bool designRead = design->doReadConfiguration();
        result = result && managerRead && designRead;
    }
    if (!result)
        getTraceArea().traceText(TCSI::eTraceError, "pModuleCmdMgr-> or pEbyDesign->doReadConfiguration() failed");
    return result;
}

void CEmbroideryMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance())
        design->doInitialize(token);
}

void CEmbroideryMGR::doCalibrate(SYMI::CConfirmationTokenPtr token)
{
    // The control keeps the token until the check reports, which is what makes calibration wait.
    if (mControl)
        mControl->checkModuleConnection(token);
}

void CEmbroideryMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    if (EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance())
        design->doPrepareTermination(token);
    if (EBYI::IModuleCmdMgr* manager = EBYI::getModuleCmdMgr())
        manager->doPrepareTermination();
}

void CEmbroideryMGR::doEnterAnyRunMode(
    SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr)
{
    if (mControl)
        mControl->onEnterRunMode(runMode, subMode);
}

void CEmbroideryMGR::doTerminate()
{
    // The observer goes first: it hands the power-down to the writer.
    mMachineObserver.reset();
    mEepromWriter.reset();
    mControl.reset();
}

} // namespace EBY

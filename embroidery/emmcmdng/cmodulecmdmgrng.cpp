#include "embroidery/emmcmdng/cmodulecmdmgrng.h"

#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/imoduleeepromparameters.h"
#include "embroidery/emmcmdng/cebydesignng.h"
#include "embroidery/emmcmdng/cebyhoopng.h"
#include "embroidery/emmcmdng/cebyhoopstate.h"
#include "embroidery/emmcmdng/cebymodule.h"
#include "embroidery/emmcmdng/cmodulecmdcreator.h"
#include "embroidery/emmcmdng/cmoduleeepromparameters.h"
#include "embroidery/emmcmduart/cspeedstitchlength.h"
#include "persistence/plai/ipersistencemgr.h"

namespace EMMCmdNG {

CModuleCmdMgrNG::CModuleCmdMgrNG() = default;

CModuleCmdMgrNG::~CModuleCmdMgrNG()
{
    mTable.reset();
    CEbyHoopState::release();
}

EBYI::IEbyDesign* CModuleCmdMgrNG::createDesign(OMThread* thread)
{
    auto* design = new CEbyDesignNG(thread);
    design->setSpeedStitchLength(mTable.get());
    return design;
}

EBYI::IEbyHoop* CModuleCmdMgrNG::createHoop() { return new CEbyHoopNG(); }

void CModuleCmdMgrNG::createCmdCreator()
{
    mTable = std::make_unique<EMMCmdUART::CSpeedStitchLength>();
    EMMCmd::IModuleCmdCreator::setInstance(new CModuleCmdCreator());
    EMMCmd::IModuleEepromParameters::setInstance(new CModuleEepromParameters());
    CEbyHoopState::getInstance();
}

bool CModuleCmdMgrNG::doReadConfiguration()
{
    bool result = CModuleCmdMgr::doReadConfiguration();
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (mTable)
        result = result && persistence != nullptr && persistence->loadObject(*mTable);
    return result && persistence != nullptr && persistence->loadObject(CEbyModule::getInstance());
}

bool CModuleCmdMgrNG::doResolveRelations()
{
    return CModuleCmdMgr::doResolveRelations() && PLAI::IPersistenceMGR::getInstance() != nullptr;
}

void installModuleCmdMgrNG()
{
    if (EBYI::getModuleCmdMgr() == nullptr)
        EBYI::setModuleCmdMgr(new CModuleCmdMgrNG());
}

void removeModuleCmdMgrNG()
{
    auto* manager = dynamic_cast<CModuleCmdMgrNG*>(EBYI::getModuleCmdMgr());
    if (manager == nullptr)
        return;
    EBYI::clearModuleCmdMgr(manager);
    delete manager;
}

} // namespace EMMCmdNG

#include "embroidery/emmcmd/cmodulecmdmgr.h"

#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/imoduleeepromparameters.h"
#include "persistence/plai/ipersistencemgr.h"

namespace EMMCmd {

CModuleCmdMgr::~CModuleCmdMgr() { CDriveSpeedParameters::deleteInstance(); }

void CModuleCmdMgr::doPrepareTermination()
{
    IModuleEepromParameters::removeInstance();
    IModuleCmdCreator::removeInstance();
}

bool CModuleCmdMgr::doReadConfiguration()
{
    IModuleEepromParameters* parameters = IModuleEepromParameters::getInstance();
    return parameters == nullptr || parameters->loadModuleParameterList();
}

bool CModuleCmdMgr::doResolveRelations()
{
    if (IModuleEepromParameters::getInstance() == nullptr)
        return true;
    return PLAI::IPersistenceMGR::getInstance() != nullptr;
}

} // namespace EMMCmd

#include "embroidery/emmcmd/cmodulecmdmgr.h"

#include "embroidery/emmcmd/cdrivespeedparameters.h"

namespace EMMCmd {

CModuleCmdMgr::~CModuleCmdMgr() { CDriveSpeedParameters::deleteInstance(); }

} // namespace EMMCmd

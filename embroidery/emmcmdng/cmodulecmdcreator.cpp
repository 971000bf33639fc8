#include "embroidery/emmcmdng/cmodulecmdcreator.h"

#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmdng/cgetebyhooptype.h"
#include "embroidery/emmcmdng/cmovecommands.h"
#include "parameters/pari/paramids.h"

namespace EMMCmdNG {

double CModuleMoveParameters::getReleaseValue(EBYI::IDriveSpeedItem& item) { return item.getEfRelease(); }

CModuleCmdCreator::CModuleCmdCreator()
    : mDriveRunning(std::make_unique<CMoveModuleDriveRunning>())
{
    listenToParameter(PARI::EBY_MODULE_SERIAL_NUMBER, true);
}

CModuleCmdCreator::~CModuleCmdCreator() { listenToParameter(PARI::EBY_MODULE_SERIAL_NUMBER, false); }

EMMCmd::IGetEbyHoopType* CModuleCmdCreator::getHoopTypeQuery()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mHoopTypeQuery.get();
}

EMMCmd::IEbyStartPositionIsInHoopArea* CModuleCmdCreator::createStartPositionCheck()
{
    return new CEbyStartPositionIsInHoopArea();
}

EMMCmd::IMoveModuleDriveRunning* CModuleCmdCreator::getMoveModuleDriveRunning() { return mDriveRunning.get(); }

EMMCmd::IMoveModuleOffset* CModuleCmdCreator::createMoveModuleOffset() { return new CMoveModuleOffset(); }

EMMCmd::IModuleMoveParameters* CModuleCmdCreator::createModuleMoveParameters() { return new CModuleMoveParameters(); }

EMMCmd::IMoveModuleToReferencePosition* CModuleCmdCreator::createMoveModuleToReferencePosition()
{
    return new CMoveModuleToReferencePosition();
}

void CModuleCmdCreator::onMessage(const PARI::CMsgPARParameterChanged&)
{
    auto query = std::make_unique<CGetEbyHoopType>();
    std::lock_guard<std::mutex> lock(mLock);
    mHoopTypeQuery = std::move(query);
}

} // namespace EMMCmdNG

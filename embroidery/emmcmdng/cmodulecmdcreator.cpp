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

std::shared_ptr<EMMCmd::IGetEbyHoopType> CModuleCmdCreator::getHoopTypeQuery()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mHoopTypeQuery;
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
    std::shared_ptr<EMMCmd::IGetEbyHoopType> query = std::make_shared<CGetEbyHoopType>();
    std::lock_guard<std::mutex> lock(mLock);
    // The old query goes with its last holder, outside the lock.
    mHoopTypeQuery.swap(query);
}

} // namespace EMMCmdNG

/*
 * Turns each serial-number message into one generation flag and hands that flag to the design
 * selector, the drive-running selector and the item factory, so that they switch together. The
 * hoop-type query is rebuilt in the same step and swapped in under a lock, because another thread
 * takes it. The selectors may be absent when a message arrives; each gets the flag later, or is
 * skipped.
 */
#include "embroidery/emmcmdtansel/cmodulecmdcreatortansel.h"

#include "embroidery/emmcmd/igetebyhooptype.h"
#include "embroidery/emmcmdng/cgetebyhooptype.h"
#include "embroidery/emmcmdng/cmodulecmdcreator.h"
#include "embroidery/emmcmdng/cmovecommands.h"
#include "embroidery/emmcmdtansel/cdrivespeeditemfactorytansel.h"
#include "embroidery/emmcmdtansel/cebydesignselector.h"
#include "embroidery/emmcmdtansel/cmovemoduledriverunningtansel.h"
#include "embroidery/emmcmdtansel/emmcmdtanseltrace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

namespace EMMCmdTansel {

CModuleCmdCreatorTansel::CModuleCmdCreatorTansel()
    : mUseSRamp("Use SRamp", getTraceArea(), true)
    , mItemFactory(new CDriveSpeedItemFactoryTansel())
{
    // Comes last, when the item factory exists, because onMessage uses the factory without a null
    // check.
    listenToParameter(PARI::EBY_MODULE_SERIAL_NUMBER, true);
}

CModuleCmdCreatorTansel::~CModuleCmdCreatorTansel()
{
    // Ends the messages before the factory goes, since onMessage would still call into it.
    listenToParameter(PARI::EBY_MODULE_SERIAL_NUMBER, false);
    delete mItemFactory;
}

std::shared_ptr<EMMCmd::IGetEbyHoopType> CModuleCmdCreatorTansel::getHoopTypeQuery()
{
    // The caller gets its own share, so a query in use survives a replacement by onMessage.
    const std::lock_guard<std::mutex> lock(mQueryLock);
    return mHoopTypeQuery;
}

EMMCmd::IEbyStartPositionIsInHoopArea* CModuleCmdCreatorTansel::createStartPositionCheck()
{
    return new EMMCmdNG::CEbyStartPositionIsInHoopArea();
}

EMMCmd::IMoveModuleDriveRunning* CModuleCmdCreatorTansel::getMoveModuleDriveRunning()
{
    // Made on first use, after which the creator keeps it. The first call must follow
    // EBYI::IEbyDesign::setInstance, because the first generation's move takes the design only in
    // its constructor.
    if (!mDriveRunning) {
        mDriveRunning = std::make_unique<CMoveModuleDriveRunningSelector>();
        mDriveRunning->selectModuleGeneration(mFirstGeneration);
    }
    return mDriveRunning.get();
}

EMMCmd::IMoveModuleOffset* CModuleCmdCreatorTansel::createMoveModuleOffset()
{
    return new EMMCmdNG::CMoveModuleOffset();
}

EMMCmd::IModuleMoveParameters* CModuleCmdCreatorTansel::createModuleMoveParameters()
{
    return new EMMCmdNG::CModuleMoveParameters();
}

EMMCmd::IMoveModuleToReferencePosition* CModuleCmdCreatorTansel::createMoveModuleToReferencePosition()
{
    return new EMMCmdNG::CMoveModuleToReferencePosition();
}

bool CModuleCmdCreatorTansel::loadDriveSpeedStrategy() { return mItemFactory->loadStrategy(); }

void CModuleCmdCreatorTansel::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr& parameter = message.getParameter();
    if (!parameter.isNull() && parameter->getId() == PARI::EBY_MODULE_SERIAL_NUMBER && parameter.hasValue()) {
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        // A missing or non-text value becomes an empty serial, which selects the next generation.
        const std::string serial = value != nullptr && value->isString() ? value->getString() : std::string();
        std::shared_ptr<EMMCmd::IGetEbyHoopType> query;
        if (serial == kSerialA) {
            mFirstGeneration = true;
            query = std::make_shared<EMMCmdNG::CGetExtEbyHoopType>();
        } else {
            mFirstGeneration = serial == kSerialB;
            query = std::make_shared<EMMCmdNG::CGetEbyHoopType>();
        }
        const std::lock_guard<std::mutex> lock(mQueryLock);
        // The old query moves into the local pointer and is released after the lock.
        mHoopTypeQuery.swap(query);
    }
    mFirstGenerationCopy = mFirstGeneration;
    if (mDesign != nullptr)
        mDesign->selectModuleGeneration(mFirstGeneration);
    if (mDriveRunning)
        mDriveRunning->selectModuleGeneration(mFirstGeneration);
    mItemFactory->setFirstGeneration(mFirstGeneration);
}

} // namespace EMMCmdTansel

/*
 * Hands the front item's drive speed, release and stop values, extended-move flag and ramp set to
 * the script through session variables. prepare fetches the calculator for the release and stop
 * values, which doExecute needs and onCancel drops again.
 */
#include "embroidery/emmcmd/ccmdemmmodulemoveparameterstovariable.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmd/emmcmdtrace.h"
#include "embroidery/emmcmd/imodulecmdcreator.h"
#include "embroidery/emmcmd/itemgeometry.h"

namespace EMMCmd {

void CCmdEMMModuleMoveParametersToVariable::prepare()
{
    // Scripts may still run after the creator went at the prepare-termination step.
    IModuleCmdCreator* creator = IModuleCmdCreator::getInstance();
    // The command owns this object; a null one is caught in doExecute.
    mParameters.reset(creator != nullptr ? creator->createModuleMoveParameters() : nullptr);
}

void CCmdEMMModuleMoveParametersToVariable::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    // Must come before the item is read, or the variables could carry outdated speeds.
    if (design != nullptr)
        design->updateDriveSpeeds();
    EBYI::IDriveSpeedItem* item = design != nullptr ? design->getFirstDriveSpeedItem() : nullptr;
    if (getSession() == nullptr || !mParameters || item == nullptr) {
        notifyFailed();
        return;
    }
    setSessionVariable(*this, mEfRelease, mParameters->getReleaseValue(*item));
    setSessionVariable(*this, mEfStop, mParameters->getStopValue(*item));
    setSessionVariable(*this, mDriveSpeed, item->getDriveSpeed());
    // The flag is stored as a number, 1 for an extended move and 0 for a plain one.
    setSessionVariable(*this, mUseExtMoveCmd, item->isExtendedMove() ? 1.0 : 0.0);
    setSessionVariable(*this, mRampSetId, item->getRampSetId());
    item->writeTraceRow(getTestTraceArea(), mHeader);
    notifySuccessful();
}

} // namespace EMMCmd

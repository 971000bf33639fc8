/*
 * Copies five values of the front queue item into session variables, so that a script can decide
 * on its next step. Without a design, an item or a session it fails before the first variable is
 * written.
 */
#include "embroidery/emmcmd/ccmdemmstitchdatatovariable.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmd/itemgeometry.h"

namespace EMMCmd {

void CCmdEMMStitchDataToVariable::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    EBYI::IDriveSpeedItem* item = design != nullptr ? design->getFirstDriveSpeedItem() : nullptr;
    if (item == nullptr || getSession() == nullptr) {
        notifyFailed();
        return;
    }
    setSessionVariable(*this, mPositionX, item->getTargetX());
    setSessionVariable(*this, mPositionY, item->getTargetY());
    setSessionVariable(*this, mStitchLength, item->getLength());
    // The conversion to unsigned wraps: an index of -1 would be stored as 4294967295.
    setSessionVariable(*this, mStitchIndex, static_cast<std::uint32_t>(item->getStitchIndex()));
    setSessionVariable(*this, mStopReason, item->getStopReason());
    notifySuccessful();
}

} // namespace EMMCmd

/*
 * Walks the drive queue from index 0 until the design returns null and succeeds at the first item
 * whose stop reason is not eStitch; no design or an empty queue fails.
 */
#include "embroidery/emmcmd/ccmdemmcheckcut.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/idrivespeeditem.h"

namespace EMMCmd {

void CCmdEMMCheckCut::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    if (design != nullptr)
        for (std::int32_t i = 0; EBYI::IDriveSpeedItem* item = design->getDriveSpeedItem(i); ++i)
            if (item->getStopReason() != EBYI::IDriveSpeedItem::eStitch) {
                notifySuccessful();
                return;
            }
    notifyFailed();
}

} // namespace EMMCmd

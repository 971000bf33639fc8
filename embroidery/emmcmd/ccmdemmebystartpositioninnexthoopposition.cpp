/*
 * Shifts the requested position by the difference between the start points of two hoops, the one
 * in the last hoop status and the one named by mHoopType. Both session variables are written on
 * success only.
 */
#include "embroidery/emmcmd/ccmdemmebystartpositioninnexthoopposition.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/emmcmd/itemgeometry.h"
#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"

namespace EMMCmd {

void CCmdEMMEbyStartPositionInNextHoopPosition::doExecute()
{
    const MMU::CRcPtr<const EBYI::CMsgEBYHoopStatus> status = EBYI::CMsgEBYHoopStatus::getLastMessage();
    if (!status || status->getHoopType() == 0 || mHoopType == 0) {
        notifyFailed();
        return;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    {
        HGD::CHoopMgr& hoops = HGD::CHoopMgr::getInstance();
        HGD::CHoop* from = hoops.getHoop(status->getHoopType());
        HGD::CHoop* to = hoops.getHoop(static_cast<std::uint16_t>(mHoopType));
        if (from != nullptr && to != nullptr) {
            // A request of 100 with start points at 30 (to) and 10 (from) gives 120.
            x = mRequestedPositionX + to->getStartPoint().getX() - from->getStartPoint().getX();
            y = mRequestedPositionY + to->getStartPoint().getY() - from->getStartPoint().getY();
        }
    }
    // 0 also marks a hoop that was not found, since x and y then keep their initial value.
    if (x == 0 || y == 0) {
        notifyFailed();
        return;
    }
    setSessionVariable(*this, mPositionX, x);
    setSessionVariable(*this, mPositionY, y);
    notifySuccessful();
}

} // namespace EMMCmd

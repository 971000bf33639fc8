/*
 * Takes a hoop position from the script into the shared hoop object; the position is stored first,
 * so the status sent afterwards can include it.
 */
#include "embroidery/emmcmd/ccmdemmsethooppositions.h"

#include "embroidery/ebyi/iebyhoop.h"

namespace EMMCmd {

void CCmdEMMSetHoopPositions::doExecute()
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (hoop == nullptr) {
        notifyFailed();
        return;
    }
    hoop->setPositionX(mPositionX);
    hoop->setPositionY(mPositionY);
    hoop->sendHoopStatus(mMovingStatus);
    notifySuccessful();
}

} // namespace EMMCmd

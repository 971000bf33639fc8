#include "embroidery/emmcmd/ccmdemmebypositionisinhooparea.h"

#include "embroidery/ebyi/iebyhoop.h"

namespace EMMCmd {

void CCmdEMMEbyPositionIsInHoopArea::doExecute()
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (hoop != nullptr
        && hoop->isPointInCurrentHoop(hoop->getPositionX() + mPositionX, hoop->getPositionY() + mPositionY))
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace EMMCmd

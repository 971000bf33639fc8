#include "machine/pdci/ccmdpdcclick.h"

namespace PDCI {

void CCmdPDCClick::doExecute()
{
    send(CMsgPDCPointingStateChanged::ePressed, mButton, mPositionX, mPositionY);
    send(CMsgPDCPointingStateChanged::eReleased, mButton, mPositionX, mPositionY);
    notifySuccessful();
}

} // namespace PDCI

/*
 * Triggers a kickback on the session's control and reports success at once; it fails only when no
 * control is found.
 */
#include "drive/usci/ccmduscstartkickback.h"

#include "drive/usci/cusccmdsupport.h"
#include "drive/usci/iuppershaftcontrol.h"

namespace USCI {

void CCmdUSCStartKickback::doExecute()
{
    IUpperShaftControl* control = findControl(*this);
    if (control == nullptr) {
        notifyFailed();
        return;
    }
    control->startKickback();
    notifySuccessful();
}

} // namespace USCI

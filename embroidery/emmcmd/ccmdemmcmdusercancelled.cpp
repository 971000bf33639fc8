/*
 * Sends status 2 to the hoop and then succeeds; without a hoop instance nothing is sent and the
 * command fails.
 */
#include "embroidery/emmcmd/ccmdemmcmdusercancelled.h"

#include "embroidery/ebyi/iebyhoop.h"

namespace EMMCmd {

void CCmdEMMCmdUserCancelled::doExecute()
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    if (hoop == nullptr) {
        notifyFailed();
        return;
    }
    hoop->sendHoopStatus(2);
    notifySuccessful();
}

} // namespace EMMCmd

/*
 * Passes the request to the module hoop and ends at once, without waiting for the status to
 * arrive.
 */
#include "embroidery/ebyi/ccmdebyclearhoopstatus.h"

#include "embroidery/ebyi/iebyhoop.h"

namespace EBYI {

void CCmdEBYClearHoopStatus::doExecute()
{
    IEbyHoop* hoop = IEbyHoop::getInstance();
    if (hoop == nullptr) {
        notifyFailed();
        return;
    }
    hoop->clearHoopStatus();
    notifySuccessful();
}

} // namespace EBYI

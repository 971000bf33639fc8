#include "drive/ums/umsexceptions.h"

#include "frame/exmi/iexception.h"
#include "frame/exmi/iexmmgr.h"

namespace UMS {

void raiseMainDriveBlocked(EXMI::IException* exception)
{
    if (exception == nullptr)
        return;
    if (EXMI::IExmMGR* manager = EXMI::IExmMGR::getInstance()) {
        manager->raiseException(exception);
        return;
    }
    EXMI::CExceptionRef drop(exception);
}

} // namespace UMS

#include "parameters/idmi/ccmdidmresetserial.h"

namespace IDMI {

void CCmdIDMResetSerial::doExecute()
{
    if (mSender.send() == 0) {
        notifyFailed();
        return;
    }
    notifySuccessful();
}

} // namespace IDMI

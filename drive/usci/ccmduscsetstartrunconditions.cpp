/*
 * Passes both condition set names to the session's control and succeeds without waiting; without a
 * control it fails and changes nothing.
 */
#include "drive/usci/ccmduscsetstartrunconditions.h"

#include "drive/usci/cusccmdsupport.h"
#include "drive/usci/iuppershaftcontrol.h"

namespace USCI {

void CCmdUSCSetStartRunConditions::doExecute()
{
    IUpperShaftControl* control = findControl(*this);
    if (control == nullptr) {
        notifyFailed();
        return;
    }
    control->setStartCondition(mStartCondition);
    control->setRunCondition(mRunCondition);
    notifySuccessful();
}

} // namespace USCI

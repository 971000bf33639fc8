/*
 * Copies the window resolution into a session variable and ends at once; a resolution of 0 fails
 * the command and leaves the variable untouched.
 */
#include "drive/umsi/ccmdumsresolutiontovariable.h"

#include "drive/umsi/iwindowdata.h"
#include "messaging/cmdi/ccmdsession.h"

namespace UMSI {

void CCmdUMSResolutionToVariable::doExecute()
{
    const std::int32_t resolution = getWindowResolution();
    if (resolution == 0) {
        notifyFailed();
        return;
    }
    getSession()->getVariableContext(true)->setVariable(mVariable, resolution);
    notifySuccessful();
}

} // namespace UMSI

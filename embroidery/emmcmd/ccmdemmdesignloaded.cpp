/*
 * Fails both when there is no design instance and when its stitch count is 0.
 */
#include "embroidery/emmcmd/ccmdemmdesignloaded.h"

#include "embroidery/ebyi/iebydesign.h"

namespace EMMCmd {

void CCmdEMMDesignLoaded::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    if (design != nullptr && design->getStitchCount() != 0)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace EMMCmd

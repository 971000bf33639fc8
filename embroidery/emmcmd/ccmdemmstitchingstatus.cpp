/*
 * Sends the progress of the loaded design as a message and fails if no stitches are loaded. The
 * stitch index comes from a stored parameter, while the layer and the remaining times come from
 * the design itself.
 */
#include "embroidery/emmcmd/ccmdemmstitchingstatus.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "parameters/pari/paramids.h"

namespace EMMCmd {

void CCmdEMMStitchingStatus::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    if (design == nullptr || design->getStitchCount() == 0) {
        notifyFailed();
        return;
    }
    send(static_cast<std::uint32_t>(CDriveSpeedParameters::readInt(PARI::EBY_STITCH_INDEX, 0)),
        static_cast<std::uint32_t>(design->getCurrentLayerIndex()), design->getRemainingLayerTime(),
        design->getRemainingDesignTime());
    notifySuccessful();
}

} // namespace EMMCmd

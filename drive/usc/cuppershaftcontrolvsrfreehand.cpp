#include "drive/usc/cuppershaftcontrolvsrfreehand.h"

namespace USC {

CUpperShaftControlVSRFreeHand::CUpperShaftControlVSRFreeHand(OMThread* context)
    : CUpperShaftControlSWC(context)
{
}

PARI::PARAM_ID CUpperShaftControlVSRFreeHand::getStopPositionParameter() const
{
    return PARI::VSR_FREEHAND_NEEDLE_STOP_POSITION_IS_UP;
}

} // namespace USC

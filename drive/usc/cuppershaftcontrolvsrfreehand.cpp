/*
 * Adapts the sewing chart to free-hand work by handing the base this file's name and line for its
 * assertions and by choosing a separate needle-stop parameter.
 */
#include "drive/usc/cuppershaftcontrolvsrfreehand.h"

#include "trace/tcsi/tcsiassert.h"

namespace USC {

namespace {

    constexpr const char* kSource = "cuppershaftcontrolvsrfreehand";

} // namespace

CUpperShaftControlVSRFreeHand::CUpperShaftControlVSRFreeHand(OMThread* context)
    : CUpperShaftControlSWC(context, kSource, __LINE__)
{
}

void CUpperShaftControlVSRFreeHand::stopAtStopPosition(bool softStop)
{
    // Once the fault is reported, the base still receives the request unchanged.
    if (softStop)
        TCSI::assertFailed(kSource, __LINE__);
    CUpperShaftControlSWC::stopAtStopPosition(softStop);
}

PARI::PARAM_ID CUpperShaftControlVSRFreeHand::getStopPositionParameter() const
{
    return PARI::VSR_FREEHAND_NEEDLE_STOP_POSITION_IS_UP;
}

} // namespace USC

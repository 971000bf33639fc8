/*
 * Passes the start request on and turns each answer into one call on the position controller: Ok
 * becomes confirmStart, Failed becomes denyStart. The controller is held by reference and has to
 * outlive this object.
 */
#include "drive/ums/cimmediatelybeforestartcontrol.h"

#include "drive/ums/cpositioncontroller.h"

namespace UMS {

CImmediatelyBeforeStartControl::CImmediatelyBeforeStartControl(CPositionController& controller)
    : mController(controller)
    , mArea(getBeforeStartArea())
{
}

void CImmediatelyBeforeStartControl::requestStart()
{
    mPending = false;
    send();
}

void CImmediatelyBeforeStartControl::onMessage(const UMSI::CMsgUMSImmediatelyBeforeStartOk&)
{
    mPending = false;
    mController.confirmStart();
}

void CImmediatelyBeforeStartControl::onMessage(const UMSI::CMsgUMSImmediatelyBeforeStartFailed&)
{
    mPending = false;
    mController.denyStart();
}

} // namespace UMS

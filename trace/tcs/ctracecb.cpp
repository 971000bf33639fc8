/*
 * Turns port callbacks into notices to the trace controller; without a controller they are
 * ignored, and a failure on either port ends in the same notifyConnectionFailed().
 */
#include "trace/tcs/ctracecb.h"

#include "trace/tcs/ctracecontroller.h"

namespace TCS {

void CTraceCB::onConnectionFailed()
{
    if (mController != nullptr)
        mController->notifyConnectionFailed();
}

void CMonitorCB::onConnectionFailed()
{
    if (mController != nullptr)
        mController->notifyConnectionFailed();
}

void CMonitorCB::onReceived()
{
    if (mController != nullptr)
        mController->notifyMonitorReceived();
}

void CMonitorCB::onSent()
{
    if (mController != nullptr)
        mController->notifyMonitorSent();
}

} // namespace TCS

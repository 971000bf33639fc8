/*
 * Passes the subsystem's start-up and shutdown steps on to one handler that it owns. The handler
 * exists from doCreateSubSystem to doTerminate, and the steps between check for null.
 */
#include "axes/npxom2/cneedlepositionxmgr.h"

#include "axes/npxom2/cnpxhandler.h"

namespace NPXOM2 {

CNeedlePositionXMGR::CNeedlePositionXMGR() = default;

CNeedlePositionXMGR::~CNeedlePositionXMGR()
{
    // Resetting an empty pointer does nothing, so an earlier doTerminate does no harm here.
    doTerminate();
    clearInstance(this);
}

void CNeedlePositionXMGR::doCreateSubSystem() { mHandler = std::make_unique<CNPXHandler>(getThread()); }

bool CNeedlePositionXMGR::doReadConfiguration() { return mHandler != nullptr && mHandler->readConfiguration(); }

void CNeedlePositionXMGR::doCalibrate(SYMI::CConfirmationTokenPtr)
{
    // Behaviour 0 leaves the run waiting for the calibration window.
    if (mHandler != nullptr)
        mHandler->calibrate(0);
}

void CNeedlePositionXMGR::doTerminate() { mHandler.reset(); }

void CNeedlePositionXMGR::onSystemFatalError()
{
    if (mHandler != nullptr)
        mHandler->switchCurrentOff();
}

} // namespace NPXOM2

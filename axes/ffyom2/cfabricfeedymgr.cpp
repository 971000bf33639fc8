/*
 * Forwards the subsystem's start-up steps to the handler it owns; the steps tolerate a missing
 * handler.
 */
#include "axes/ffyom2/cfabricfeedymgr.h"

#include "axes/ffyom2/cffyhandler.h"

namespace FFYOM2 {

CFabricFeedYMGR::CFabricFeedYMGR() = default;

// The handler goes first, while the manager is still the registered instance.
CFabricFeedYMGR::~CFabricFeedYMGR()
{
    doTerminate();
    clearInstance(this);
}

void CFabricFeedYMGR::doCreateSubSystem() { mHandler = std::make_unique<CFFYHandler>(getThread()); }

bool CFabricFeedYMGR::doReadConfiguration() { return mHandler != nullptr && mHandler->readConfiguration(); }

void CFabricFeedYMGR::doCalibrate(SYMI::CConfirmationTokenPtr)
{
    if (mHandler != nullptr)
        mHandler->calibrate(0);
}

// Resetting twice is harmless, so the destructor may follow an earlier terminate.
void CFabricFeedYMGR::doTerminate() { mHandler.reset(); }

} // namespace FFYOM2

/*
 * Passes the system manager's run mode callbacks on to the mode controller and the startup
 * investigator, and skips one whose receiver is null. It enters itself in the controller when
 * built and takes itself out when destroyed, so the controller must outlive it.
 */
#include "machine/mac/cchangerunmodecb.h"

#include "machine/mac/cmodecontroller.h"
#include "machine/mac/cstartupmodeinvestigator.h"
#include "trace/tcsi/tcsiassert.h"

namespace MAC {

CChangeRunModeCB::CChangeRunModeCB(CModeController* modeController)
    : mModeController(modeController)
{
    if (mModeController == nullptr) {
        TCSI::assertFailed("cchangerunmodecb", __LINE__);
        return;
    }
    mModeController->setChangeRunModeCB(this);
}

CChangeRunModeCB::~CChangeRunModeCB()
{
    if (mModeController != nullptr)
        mModeController->setChangeRunModeCB(nullptr);
}

void CChangeRunModeCB::onChangeRunModeRejected() { TCSI::assertFailed("cchangerunmodecb", __LINE__); }

void CChangeRunModeCB::onInitializationDone()
{
    if (mInvestigator != nullptr)
        mInvestigator->onSystemManagerDone();
}

void CChangeRunModeCB::onRunModeEntered(SYMI::ERunModes, SYMI::ESYMISubModes)
{
    if (mModeController != nullptr)
        mModeController->onRunModeEntered();
}

} // namespace MAC

/*
 * Carries out sewing modes as sequences of calls on a controller that the mode does not own. Each
 * operation fetches the pointer through controller(), which reports null by assertion, and then
 * forwards to it. The plain steps answer true even when there was no controller to call, while a
 * start answers what the controller's preparation answered. CSwcMode holds the regular recipe, and
 * a derived mode replaces just the steps in which its controller call differs. The mode changer
 * runs start, main drive registration and conditions in that order.
 */
#include "swc/swc/cswcmode.h"

#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/ossi/ossiassert.h"
#include "swc/swc/iswcstitchmanager.h"
#include "swc/swc/isewingcontroller.h"

namespace SWC {

namespace {

    // Hands a failure to the exception manager. Without a manager the new exception goes to a
    // local CExceptionRef that ends with this function. Either way control returns normally, so
    // the caller decides how to go on.
    void raiseUnsupported(const char* text)
    {
        auto* exception = new EXMI::CSWC_UnsuportedFunction(text, 1);
        if (EXMI::IExmMGR* manager = EXMI::IExmMGR::getInstance()) {
            manager->raiseException(exception);
            return;
        }
        EXMI::CExceptionRef drop(exception);
    }

} // namespace

CSwcMode::CSwcMode(ISewingController* controller, ISwcStitchManager* stitchManager)
    : mController(controller)
    , mStitchManager(stitchManager)
{
}

CSwcMode::~CSwcMode() = default;

ISewingController* CSwcMode::controller() const
{
    ZEL_ASSERT_AS("swc/cswcmode", mController != nullptr);
    return mController;
}

bool CSwcMode::startedWith(bool prepared, const char* failure) const
{
    if (!prepared)
        raiseUnsupported(failure);
    return prepared;
}

bool CSwcMode::doDisableStart()
{
    if (ISewingController* c = controller())
        c->doDisableStart();
    return true;
}

bool CSwcMode::doEnableStart()
{
    if (ISewingController* c = controller())
        c->doEnableStart();
    return true;
}

bool CSwcMode::doRegisterMainDrive()
{
    if (ISewingController* c = controller())
        c->doRegisterMainDriveForRegularSewing();
    return true;
}

bool CSwcMode::doRevokeConditions()
{
    if (ISewingController* c = controller())
        c->doRevokeConditions();
    return true;
}

bool CSwcMode::doSetConditions()
{
    if (ISewingController* c = controller())
        c->doSetConditionsForSewingMode();
    return true;
}

bool CSwcMode::doStartMode()
{
    ISewingController* c = controller();
    // The null test comes first, so a missing controller counts as a refused preparation and is
    // raised like one.
    return startedWith(c != nullptr && c->doPrepareSewingMode(), "CSwcMode::doStartMode() failed ");
}

bool CSwcMode::doStopMode(std::int32_t)
{
    ISewingController* c = controller();
    // A refusal is raised but does not end the stop: editing is still quit and the message bus
    // still forbidden. The run mode passed in plays no part here.
    if (c == nullptr || !c->doPrepareModeChange())
        raiseUnsupported("CSwcMode::doStopMode() failed ");
    if (mStitchManager != nullptr)
        mStitchManager->quitEditing();
    if (c != nullptr)
        c->setMsgBusAllowed(false);
    return false;
}

bool CSwcMode::doUnregisterMainDrive()
{
    if (ISewingController* c = controller())
        c->doUnregisterMainDrive();
    return true;
}

bool CSwcModeServiceBalanceAdjustmentSewing::doSetConditions()
{
    if (ISewingController* c = controller())
        c->doSetConditionsForServiceBalanceAdjustmentMode();
    return true;
}

bool CSwcModeVsrSewing::doRegisterMainDrive()
{
    if (ISewingController* c = controller())
        c->doRegisterMainDriveForVSR();
    return true;
}

bool CSwcModeVsrSewing::doSetConditions()
{
    if (ISewingController* c = controller())
        c->doSetConditionsForVSRMode();
    return true;
}

bool CSwcModeVsrSewing::doStartMode()
{
    ISewingController* c = controller();
    return startedWith(c != nullptr && c->doPrepareVSRSewingMode(), "CSwcModeVsrSewing::doStartMode() failed ");
}

bool CSwcModeVsrSewing::doStopMode(std::int32_t runMode)
{
    // These conditions are set before the base stop. When the mode changer switches modes it has
    // already revoked the old conditions by then, so this set is not revoked along with them.
    if (ISewingController* c = controller())
        c->doSetConditionsForThreadlessStitchingMode();
    return CSwcMode::doStopMode(runMode);
}

bool CSwcModeVsrFreeHandSewing::doRegisterMainDrive()
{
    if (ISewingController* c = controller())
        c->doRegisterMainDriveForVSRFreeHandSewing();
    return true;
}

bool CSwcModeVsrFreeHandSewing::doSetConditions()
{
    if (ISewingController* c = controller())
        c->doSetConditionsForFreeHandSewingMode();
    return true;
}

bool CSwcModeVsrFreeHandSewing::doStartMode()
{
    ISewingController* c = controller();
    return startedWith(
        c != nullptr && c->doPrepareVSRFreeHandSewingMode(), "CSwcModeVsrFreeHandSewing::doStartMode() failed ");
}

bool CSwcModeVsrFreeHandSewing::doStopMode(std::int32_t runMode)
{
    if (ISewingController* c = controller())
        c->doSetConditionsForThreadlessStitchingMode();
    return CSwcMode::doStopMode(runMode);
}

} // namespace SWC

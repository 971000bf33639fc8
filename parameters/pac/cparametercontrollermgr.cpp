/*
 * Drives one controller through the subsystem steps: creation, opening the port, starting its
 * behaviour, then closing the port and releasing it. A step that finds no controller asserts and
 * gives up instead of dereferencing null.
 */
#include "parameters/pac/cparametercontrollermgr.h"

#include "frame/sym/csubsysteminstance.h"
#include "parameters/pac/cparametercontroller.h"
#include "trace/tcsi/tcsiassert.h"

namespace PAC {

namespace {
    constinit SYM::CSubSystemInstance<CParameterControllerMGR> gInstance;
} // namespace

CParameterControllerMGR::CParameterControllerMGR() = default;

CParameterControllerMGR::~CParameterControllerMGR()
{
    // The controller is destroyed while this manager is still the registered instance; clearing
    // comes last.
    mController.reset();
    clearInstance(this);
}

bool CParameterControllerMGR::hasController(int line) const
{
    if (mController)
        return true;
    TCSI::assertFailed("cparametercontrollermgr", line);
    return false;
}

void CParameterControllerMGR::doCreateSubSystem()
{
    if (mController) {
        TCSI::assertFailed("cparametercontrollermgr", 54);
        return;
    }
    mController = std::make_unique<CParameterController>(getThread());
}

bool CParameterControllerMGR::doResolveRelations() { return hasController(66) && mController->openPort(); }

void CParameterControllerMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    // The short circuit keeps a missing controller from being started. Both failures end in the
    // token, and a null token is skipped.
    const bool started = hasController(78) && mController->startBehavior();
    if (!started && token)
        token->fail();
}

void CParameterControllerMGR::doTerminate()
{
    if (!hasController(96))
        return;
    // A port that does not close is reported, but once the assertion returns the controller is
    // released all the same.
    if (!mController->closePort())
        TCSI::assertFailed("cparametercontrollermgr", 100);
    mController.reset();
}

void CParameterControllerMGR::registerInstance(CParameterControllerMGR* manager)
{
    gInstance.set(manager, "cparametercontrollermgr", 45, 46);
}

CParameterControllerMGR* CParameterControllerMGR::getInstance() { return gInstance.get(); }

void CParameterControllerMGR::clearInstance(CParameterControllerMGR* manager) { gInstance.clear(manager); }

} // namespace PAC

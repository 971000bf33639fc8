/*
 * Takes the emulator through the boot steps as one subsystem and publishes its listener in an
 * atomic pointer. Creating the subsystem makes the script activator, which the configuration step
 * asserts and termination drops.
 */
#include "io/pfe/clistenermgr.h"

#include "frame/sym/csystemmgr.h"
#include "io/pfe/cplatformemulatormgr.h"
#include "io/pfe/cscriptactivator.h"
#include "trace/tcsi/tcsiassert.h"

#include <atomic>

namespace PFE {

namespace {
    constinit std::atomic<CListenerMGR*> gInstance { nullptr };
} // namespace

CListenerMGR::CListenerMGR() = default;

CListenerMGR::~CListenerMGR()
{
    mScriptActivator.reset();
    clearInstance(this);
}

void CListenerMGR::doCreateSubSystem()
{
    ZEL_ASSERT(!mScriptActivator);
    if (!mScriptActivator)
        mScriptActivator = std::make_unique<CScriptActivator>();
}

bool CListenerMGR::doReadConfiguration()
{
    ZEL_ASSERT(mScriptActivator != nullptr);
    return true;
}

void CListenerMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    // The token moves on to the manager, which decides when the step is done. Without a manager it
    // is dropped when this method returns.
    if (CPlatformEmulatorMGR* manager = CPlatformEmulatorMGR::getInstance())
        manager->initialize(std::move(token));
}

void CListenerMGR::doTerminate() { mScriptActivator.reset(); }

void CListenerMGR::onChangeRunModeRejected() { TCSI::assertFailed("pfe/clistenermgr", 51); }

void CListenerMGR::onInitializationDone() { TCSI::assertFailed("pfe/clistenermgr", 56); }

void CListenerMGR::setInstance(CListenerMGR* listener)
{
    if (listener == nullptr) {
        TCSI::assertFailed("pfe/clistenermgr", 62);
        return;
    }
    CListenerMGR* expected = nullptr;
    // Only the first listener gets in; a second one is asserted and not registered as a subsystem.
    if (!gInstance.compare_exchange_strong(expected, listener)) {
        TCSI::assertFailed("pfe/clistenermgr", 67);
        return;
    }
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(listener);
}

CListenerMGR* CListenerMGR::getInstance() { return gInstance.load(); }

void CListenerMGR::clearInstance(CListenerMGR* listener)
{
    // Exchanging against the listener itself means that one refused by setInstance does not clear
    // the published one when it is destroyed.
    CListenerMGR* expected = listener;
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace PFE

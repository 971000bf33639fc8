#include "io/pfe/cplatformemulatormgr.h"

#include "frame/thm/cthreadmgr.h"
#include "io/pfe/cplatformemulator.h"
#include "trace/tcsi/tcsiassert.h"

#include <atomic>

namespace PFE {

namespace {
    constinit std::atomic<CPlatformEmulatorMGR*> gInstance { nullptr };
} // namespace

CPlatformEmulatorMGR::CPlatformEmulatorMGR()
{
    THM::registerThreadOwner(&mOwner);
    ZEL_ASSERT(!mEmulator);
    if (!mOwner.hasThread()) {
        TCSI::assertFailed("pfe/cplatformemulatormgr", 20);
        return;
    }
    mEmulator = std::make_unique<CPlatformEmulator>(mOwner.getThread());
    const bool started = mEmulator->startBehavior();
    ZEL_ASSERT(started);
    if (started)
        mEmulator->startup();
}

CPlatformEmulatorMGR::~CPlatformEmulatorMGR()
{
    shutDown();
    if (THM::CThreadMGR::hasInstance())
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(&mOwner);
}

void CPlatformEmulatorMGR::initialize(SYMI::CConfirmationTokenPtr token)
{
    if (mEmulator)
        mEmulator->initialize(std::move(token));
}

void CPlatformEmulatorMGR::shutDown() { mEmulator.reset(); }

CPlatformEmulatorMGR* CPlatformEmulatorMGR::getInstance() { return gInstance.load(); }

void CPlatformEmulatorMGR::setInstance(CPlatformEmulatorMGR* manager) { gInstance.store(manager); }

} // namespace PFE

/*
 * Creates the trace controller, gives it the two ports of the serial protocol and takes both down
 * again. doCreateSubSystem() has to run before doInitialize(), which uses the controller it made.
 * The manager is published twice, as the subsystem singleton and as the interface the rest of the
 * system asks for, and the destructor withdraws both.
 */
#include "trace/tcs/ctracecontrolmgr.h"

#include "frame/ossi/ossiassert.h"
#include "frame/sym/subsystemregistration.h"
#include "messaging/spdi/iprotokollport.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "trace/tcs/ctracecb.h"
#include "trace/tcs/ctracecontroller.h"

#include <atomic>

namespace TCSI {

namespace {
    std::atomic<ITraceControlMgr*> gControlMgr { nullptr };
}

// The release store pairs with the acquire load below, so a thread that gets the pointer also sees
// what was written before it was set.
void ITraceControlMgr::setInstance(ITraceControlMgr* manager) { gControlMgr.store(manager, std::memory_order_release); }

ITraceControlMgr* ITraceControlMgr::getInstance() { return gControlMgr.load(std::memory_order_acquire); }

} // namespace TCSI

namespace TCS {

namespace {
    constexpr const char* kSource = "ctracecontrolmgr";
    std::atomic<CTraceControlMGR*> gSubsystem { nullptr };
}

void CTraceControlMGR::setInstance(CTraceControlMGR* manager)
{
    if (manager == nullptr) {
        ::OSSI::assertFailed(kSource, 68);
        return;
    }
    CTraceControlMGR* expected = nullptr;
    // The exchange succeeds only while no manager is set, so a second one neither replaces the
    // first nor gets registered.
    if (!gSubsystem.compare_exchange_strong(expected, manager)) {
        ::OSSI::assertFailed(kSource, 67);
        return;
    }
    SYM::registerSubSystem(manager);
}

CTraceControlMGR* CTraceControlMGR::getInstance()
{
    CTraceControlMGR* manager = gSubsystem.load();
    if (manager != nullptr)
        SYM::resolveRelation(manager);
    return manager;
}

CTraceControlMGR::CTraceControlMGR() = default;

CTraceControlMGR::~CTraceControlMGR()
{
    // Cleared only if it is still this controller, and before the reset below, so that nobody can
    // fetch a deleted one.
    if (mController && TCSI::getTraceController() == mController.get())
        TCSI::setTraceController(nullptr);
    if (TCSI::ITraceControlMgr::getInstance() == this)
        TCSI::ITraceControlMgr::setInstance(nullptr);
    // The controller goes before the callbacks, because the ports handed to it were opened with
    // pointers to them.
    mController.reset();
    mTraceCB.reset();
    mMonitorCB.reset();
    CTraceControlMGR* self = this;
    gSubsystem.compare_exchange_strong(self, nullptr);
}

TCSI::ITraceController* CTraceControlMGR::getController() { return mController.get(); }

void CTraceControlMGR::doCreateSubSystem()
{
    mController = std::make_unique<CTraceController>(getThread());
    TCSI::setTraceController(mController.get());
    TCSI::ITraceControlMgr::setInstance(this);
}

void CTraceControlMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    mTraceCB = std::make_unique<CTraceCB>();
    mMonitorCB = std::make_unique<CMonitorCB>();
    // The callbacks need their controller before openPort(), as a port may call them once it is
    // open.
    mTraceCB->setController(mController.get());
    mMonitorCB->setController(mController.get());
    mController->start();

    std::unique_ptr<SPDI::IProtokollPort> tracePort;
    std::unique_ptr<SPDI::IProtokollPort> monitorPort;
    SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance();
    ZEL_ASSERT(protocol != nullptr);
    if (protocol != nullptr) {
        tracePort = protocol->openPort(CTraceController::kTracePortId, mTraceCB.get());
        ZEL_ASSERT_AT(kSource, 120, tracePort != nullptr);
        monitorPort = protocol->openPort(CTraceController::kMonitorPortId, mMonitorCB.get());
        ZEL_ASSERT_AT(kSource, 123, monitorPort != nullptr);
    }
    // A refused port arrives here as null, and the start still goes on.
    mController->setPorts(std::move(monitorPort), std::move(tracePort));
    const bool started = mController->start();
    ZEL_ASSERT_AT(kSource, 126, started);
    // Releasing the token confirms the initialization, so it comes last.
    token.reset();
}

} // namespace TCS

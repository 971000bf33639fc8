/*
 * Takes the message bus through its life, from creation to termination. An atomic pointer gives
 * callers the bus, while a second pointer owns it until terminate hands it over to the framework.
 * Clearing the atomic pointer first keeps callers from fetching a bus that is about to go.
 */
#include "messaging/msb/cmsgbusmgr.h"

#include "messaging/msb/cmsgbus.h"
#include "messaging/msb/msbevents.h"
#include "messaging/msbi/cmsgappmodestarted.h"
#include "trace/tcsi/tcsiassert.h"

namespace MSB {

CMsgBusMGR::CMsgBusMGR() = default;

CMsgBusMGR::~CMsgBusMGR()
{
    mBus.store(nullptr);
    mOwnedBus.reset();
    MSBI::IMsgBusMGR::clearInstance(this);
}

MSBI::IMsgBus* CMsgBusMGR::getBus() { return mBus.load(); }

void CMsgBusMGR::doCreateSubSystem()
{
    ZEL_ASSERT(!mOwnedBus);
    if (mOwnedBus)
        return;
    mOwnedBus = std::make_unique<CMsgBus>(getThread());
    mBus.store(mOwnedBus.get());
}

void CMsgBusMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    CMsgBus* bus = mBus.load();
    if (bus == nullptr || !bus->startBehavior()) {
        if (token)
            token->fail();
        return;
    }
    if (!bus->gen(new evInitializeMSB()))
        TCSI::assertFailed("cmsgbus", 57);
}

void CMsgBusMGR::doStart()
{
    if (CMsgBus* bus = mBus.load())
        bus->send(new MSBI::CMsgAppModeStarted(
            static_cast<std::int32_t>(getRunMode()), static_cast<std::int32_t>(getSubMode())));
}

void CMsgBusMGR::doTerminate()
{
    // The exchange also makes a second call harmless: it finds null and returns.
    CMsgBus* bus = mBus.exchange(nullptr);
    if (bus == nullptr)
        return;
    // A bus whose behaviour never started is deleted directly, without a terminate event.
    if (!bus->isBehaviorStarted()) {
        mOwnedBus.reset();
        return;
    }
    // From here the framework owns the bus and deletes it when it ends.
    bus->setDeleteOnTerminate(true);
    CMsgBus* handed = mOwnedBus.release();
    if (!handed->gen(new evMSBTerminate())) {
        TCSI::assertFailed("cmsgbus", 51);
        delete handed;
    }
}

} // namespace MSB

/*
 * Keeps the registered bus manager in one atomic pointer, through which other components find it
 * and its bus. The pointer is not an owner: nothing here deletes the manager.
 */
#include "messaging/msbi/imsgbusmgr.h"

#include "frame/sym/csystemmgr.h"
#include "frame/sym/subsystemregistration.h"
#include "trace/tcsi/tcsiassert.h"

#include <atomic>

namespace MSBI {

namespace {
    // constinit sets the null at compile time, so lookups work even during the start-up of other
    // static objects.
    constinit std::atomic<IMsgBusMGR*> gInstance { nullptr };
} // namespace

void IMsgBusMGR::registerInstance(IMsgBusMGR* manager)
{
    if (manager == nullptr) {
        TCSI::assertFailed("imsgbusmgr", 55);
        return;
    }
    IMsgBusMGR* expected = nullptr;
    // Succeeds only while the pointer is null, so of two managers registering at once one is
    // stored and the other ends in the assertion.
    const bool stored = gInstance.compare_exchange_strong(expected, manager);
    if (!stored)
        TCSI::assertFailed("imsgbusmgr", 54);
    if (stored && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

IMsgBusMGR* IMsgBusMGR::getInstance()
{
    IMsgBusMGR* manager = gInstance.load();
    if (manager != nullptr)
        SYM::resolveRelation(manager);
    return manager;
}

IMsgBusMGR* IMsgBusMGR::peekInstance() { return gInstance.load(); }

void IMsgBusMGR::clearInstance(IMsgBusMGR* manager)
{
    // When a different manager is stored, the exchange fails and leaves it in place.
    IMsgBusMGR* expected = manager;
    gInstance.compare_exchange_strong(expected, nullptr);
}

IMsgBus* findBus()
{
    // Peeks, so that looking up the bus does not report the relation as resolved.
    IMsgBusMGR* manager = IMsgBusMGR::peekInstance();
    return manager != nullptr ? manager->getBus() : nullptr;
}

} // namespace MSBI

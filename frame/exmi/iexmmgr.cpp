/*
 * Keeps the pointer to the one exception manager in an atomic, so that threads can look it up
 * without a lock.
 */
#include "frame/exmi/iexmmgr.h"

#include <atomic>

#include "frame/sym/subsystemregistration.h"
#include "trace/tcsi/tcsiassert.h"

namespace EXMI {

namespace {
    // Initialised at compile time, so static constructors elsewhere can already query it.
    constinit std::atomic<IExmMGR*> gInstance { nullptr };
} // namespace

IAbortListener::~IAbortListener() = default;

void IExmMGR::registerInstance(IExmMGR* manager)
{
    if (gInstance.load() != nullptr) {
        TCSI::assertFailed("iexmmgr", 60);
        return;
    }
    if (manager == nullptr) {
        TCSI::assertFailed("iexmmgr", 61);
        return;
    }
    IExmMGR* expected = nullptr;
    // Two threads may both pass the check above; the exchange lets one win, and the loser fails
    // like any second registration.
    if (!gInstance.compare_exchange_strong(expected, manager)) {
        TCSI::assertFailed("iexmmgr", 60);
        return;
    }
    SYM::registerSubSystem(manager);
}

IExmMGR* IExmMGR::getInstance()
{
    IExmMGR* manager = gInstance.load();
    if (manager != nullptr)
        SYM::resolveRelation(manager);
    return manager;
}

bool IExmMGR::hasInstance() { return gInstance.load() != nullptr; }

IExmMGR* IExmMGR::peekInstance() { return gInstance.load(); }

void IExmMGR::clearInstance(IExmMGR* manager)
{
    // Clears only if this manager is the registered one, so destroying another leaves the
    // singleton in place.
    IExmMGR* expected = manager;
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace EXMI

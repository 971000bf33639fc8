/*
 * Keeps the one update controller in an atomic slot and has its relation resolved on each
 * successful lookup. The first registration wins until the slot is cleared.
 */
#include "frame/auci/iautomaticupdatecontrollermgr.h"

#include <atomic>

#include "frame/ossi/ossiassert.h"
#include "frame/sym/subsystemregistration.h"

namespace AUCI {

namespace {
    // constinit has the slot ready before any dynamic initialisation, so a static constructor
    // elsewhere can already register.
    constinit std::atomic<IAutomaticUpdateControllerMGR*> gInstance { nullptr };
} // namespace

void IAutomaticUpdateControllerMGR::registerInstance(IAutomaticUpdateControllerMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    if (manager == nullptr)
        return;
    IAutomaticUpdateControllerMGR* expected = nullptr;
    // Test and store are one atomic step, so of two simultaneous registrations exactly one
    // succeeds.
    const bool stored = gInstance.compare_exchange_strong(expected, manager);
    ZEL_ASSERT(stored);
}

IAutomaticUpdateControllerMGR* IAutomaticUpdateControllerMGR::getInstance()
{
    // Loaded once, so the pointer tested is also the one returned even if the slot is cleared
    // meanwhile.
    IAutomaticUpdateControllerMGR* manager = gInstance.load();
    // Only a registered controller has a relation to resolve.
    if (manager != nullptr)
        SYM::resolveRelation(manager);
    return manager;
}

void IAutomaticUpdateControllerMGR::clearInstance() { gInstance.store(nullptr); }

} // namespace AUCI

/*
 * Holds one production-test manager in an atomic slot and reports the relation to the system
 * manager on a successful lookup.
 */
#include "links/srci/iproductiontestmgr.h"

#include "frame/ossi/ossiassert.h"
#include "frame/sym/csystemmgr.h"
#include "frame/sym/subsystemregistration.h"

#include <atomic>

namespace SRCI {

namespace {
    constinit std::atomic<IProductionTestMGR*> gInstance { nullptr };
} // namespace

void IProductionTestMGR::registerInstance(IProductionTestMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    if (manager == nullptr)
        return;
    IProductionTestMGR* expected = nullptr;
    // Stores only into an empty slot. With a manager already present the exchange returns false,
    // the slot keeps the first one, and the second is not registered as a subsystem.
    const bool stored = gInstance.compare_exchange_strong(expected, manager);
    ZEL_ASSERT(stored);
    if (stored && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

void IProductionTestMGR::clearInstance() { gInstance.store(nullptr); }

IProductionTestMGR* getProductionTestManager()
{
    IProductionTestMGR* manager = gInstance.load();
    if (manager != nullptr)
        SYM::resolveRelation(manager);
    return manager;
}

} // namespace SRCI

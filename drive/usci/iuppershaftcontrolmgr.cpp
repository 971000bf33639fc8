/*
 * Holds the process's single control manager as a bare atomic pointer, without owning it.
 */
#include "drive/usci/iuppershaftcontrolmgr.h"

#include "frame/ossi/ossiassert.h"

#include <atomic>

namespace USCI {

namespace {
    constinit std::atomic<IUpperShaftControlMGR*> gInstance { nullptr };
} // namespace

void IUpperShaftControlMGR::registerInstance(IUpperShaftControlMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    if (manager == nullptr)
        return;
    // Stored only when the slot is empty; a second manager asserts and the first stays.
    IUpperShaftControlMGR* expected = nullptr;
    const bool stored = gInstance.compare_exchange_strong(expected, manager);
    ZEL_ASSERT(stored);
}

IUpperShaftControlMGR* IUpperShaftControlMGR::getInstance() { return gInstance.load(); }

void IUpperShaftControlMGR::unregisterInstance(IUpperShaftControlMGR* manager)
{
    // Clears the slot only if it holds this manager, so another one's registration survives.
    IUpperShaftControlMGR* expected = manager;
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace USCI

/*
 * Keeps the process-wide manager pointer in an atomic slot that is filled and emptied by
 * compare-and-exchange and doesn't own the manager.
 */
#include "usp/uspi/iuniversalsewingprocessormgr.h"

#include "frame/ossi/ossiassert.h"

#include <atomic>

namespace USPI {

namespace {
    // Neither a subsystem nor a thread owner: a plain process-wide slot.
    std::atomic<IUniversalSewingProcessorMGR*> gInstance { nullptr };
} // namespace

IUniversalSewingProcessorMGR* IUniversalSewingProcessorMGR::getInstance() { return gInstance.load(); }

void IUniversalSewingProcessorMGR::setInstance(IUniversalSewingProcessorMGR* manager)
{
    if (manager == nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    IUniversalSewingProcessorMGR* expected = nullptr;
    // Succeeds only on an empty slot, so the first manager stays; registering the same one twice
    // also asserts.
    if (!gInstance.compare_exchange_strong(expected, manager))
        ZEL_ASSERT(false);
}

void IUniversalSewingProcessorMGR::clearInstance(IUniversalSewingProcessorMGR* manager)
{
    IUniversalSewingProcessorMGR* expected = manager;
    // The result is ignored, so a manager that was never registered can be cleared without effect.
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace USPI

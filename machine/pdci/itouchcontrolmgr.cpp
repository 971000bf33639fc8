/*
 * Keeps the registered manager in one atomic pointer, so it is set, read and cleared without a
 * lock.
 */
#include "machine/pdci/itouchcontrolmgr.h"

#include <atomic>

namespace PDCI {

namespace {

    std::atomic<ITouchControlMGR*>& slot()
    {
        static std::atomic<ITouchControlMGR*> instance { nullptr };
        return instance;
    }

} // namespace

ITouchControlMGR* ITouchControlMGR::getInstance() { return slot().load(std::memory_order_acquire); }

void ITouchControlMGR::registerInstance(ITouchControlMGR* manager) { slot().store(manager, std::memory_order_release); }

void ITouchControlMGR::clearInstance(ITouchControlMGR* manager)
{
    ITouchControlMGR* expected = manager;
    // Clears the slot only while it still holds this manager; one registered since then stays.
    slot().compare_exchange_strong(expected, nullptr);
}

} // namespace PDCI

/*
 * Keeps the process's one device manager in an atomic pointer, so that threads can fetch it
 * without a lock.
 */
#include "persistence/sddi/idevicemgr.h"

#include "trace/tcsi/tcsiassert.h"

#include <atomic>

namespace SDDI {

namespace {
    std::atomic<IDeviceMGR*> gInstance { nullptr };
} // namespace

IDeviceMGR* IDeviceMGR::getInstance() { return gInstance.load(std::memory_order_acquire); }

void IDeviceMGR::setInstance(IDeviceMGR* manager)
{
    if (manager == nullptr) {
        TCSI::assertFailed("idevicemgr", __LINE__);
        return;
    }
    IDeviceMGR* expected = nullptr;
    // The exchange succeeds only from null, so after a second call the first manager stays
    // registered.
    if (!gInstance.compare_exchange_strong(expected, manager))
        TCSI::assertFailed("idevicemgr", __LINE__);
}

// The pointer is emptied before the destructor runs, so getInstance already answers null during
// it.
void IDeviceMGR::deleteInstance() { delete gInstance.exchange(nullptr); }

void IDeviceMGR::clearInstance(IDeviceMGR* manager)
{
    IDeviceMGR* expected = manager;
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace SDDI

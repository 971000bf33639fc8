#include "messaging/spdi/iserialprotokollmgr.h"

#include "trace/tcsi/tcsiassert.h"

#include <atomic>

namespace SPDI {

namespace {
std::atomic<ISerialProtokollMGR*> gInstance{nullptr};
} // namespace

void ISerialProtokollMGR::setInstance(ISerialProtokollMGR* instance)
{
    if (instance == nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    ISerialProtokollMGR* expected = nullptr;
    if (!gInstance.compare_exchange_strong(expected, instance)) {
        ZEL_ASSERT(false);
        return;
    }
}

ISerialProtokollMGR* ISerialProtokollMGR::getInstance()
{
    return gInstance.load();
}

void ISerialProtokollMGR::clearInstance(ISerialProtokollMGR* instance)
{
    ISerialProtokollMGR* expected = instance;
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace SPDI

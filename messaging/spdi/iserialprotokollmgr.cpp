#include "messaging/spdi/iserialprotokollmgr.h"

#include "frame/sym/csystemmgr.h"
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
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(instance);
}

ISerialProtokollMGR* ISerialProtokollMGR::getInstance()
{
    ISerialProtokollMGR* manager = gInstance.load();
    // Handing out the manager resolves a relation to it.
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    return manager;
}

void ISerialProtokollMGR::clearInstance(ISerialProtokollMGR* instance)
{
    ISerialProtokollMGR* expected = instance;
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace SPDI

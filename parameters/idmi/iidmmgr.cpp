#include "parameters/idmi/iidmmgr.h"

#include "frame/sym/csystemmgr.h"
#include "trace/tcsi/tcsiassert.h"

#include <atomic>

namespace IDMI {

namespace {
    std::atomic<IIdmMGR*> gInstance { nullptr };
} // namespace

void IIdmMGR::registerInstance(IIdmMGR* manager)
{
    if (gInstance.load() != nullptr) {
        TCSI::assertFailed("iidmmgr", 58);
        return;
    }
    if (manager == nullptr) {
        TCSI::assertFailed("iidmmgr", 59);
        return;
    }
    gInstance.store(manager);
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

IIdmMGR* IIdmMGR::getInstance()
{
    IIdmMGR* manager = gInstance.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    return manager;
}

void IIdmMGR::clearInstance(IIdmMGR* manager)
{
    IIdmMGR* expected = manager;
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace IDMI

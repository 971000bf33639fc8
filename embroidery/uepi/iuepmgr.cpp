/*
 * Holds the process-wide manager in one atomic slot, which is filled once and can be filled again
 * only after deleteInstance.
 */
#include "embroidery/uepi/iuepmgr.h"

#include "trace/tcsi/tcsiassert.h"

#include <atomic>

namespace UEPI {

namespace {
    std::atomic<IUepMGR*> gManager { nullptr };
}

void IUepMGR::setInstance(IUepMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    ZEL_ASSERT(gManager.load() == nullptr);
    // Repeats the asserted conditions so that a refused manager is not stored even where
    // assertions do not stop the program; it then stays with the caller.
    if (manager == nullptr || gManager.load() != nullptr)
        return;
    gManager.store(manager);
}

IUepMGR* IUepMGR::getInstance() { return gManager.load(); }

// The slot is emptied before the delete, so getInstance() already answers null while the
// destructor runs. A second call deletes null, which does nothing.
void IUepMGR::deleteInstance() { delete gManager.exchange(nullptr); }

} // namespace UEPI

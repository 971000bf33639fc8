/*
 * Holds two separate atomic slots, one for the module command manager and one for the design
 * driver, with different rules for replacing their content.
 */
#include "embroidery/ebyi/imodulecmdmgr.h"

#include "embroidery/ebyi/iebydesign.h"
#include "frame/ossi/ossiassert.h"

#include <atomic>

namespace EBYI {

namespace {
    constinit std::atomic<IModuleCmdMgr*> gManager { nullptr };
    constinit std::atomic<IEbyDesign*> gDesign { nullptr };
} // namespace

IModuleCmdMgr* getModuleCmdMgr() { return gManager.load(); }

void setModuleCmdMgr(IModuleCmdMgr* manager)
{
    IModuleCmdMgr* expected = nullptr;
    if (manager == nullptr || !gManager.compare_exchange_strong(expected, manager))
        ZEL_ASSERT_AS("ebyi\\defaultconfig\\imodulecmdmgr", false);
}

void clearModuleCmdMgr(IModuleCmdMgr* manager)
{
    IModuleCmdMgr* expected = manager;
    // Does nothing when another manager is installed, so a late removal cannot empty its slot.
    gManager.compare_exchange_strong(expected, nullptr);
}

IEbyDesign* IEbyDesign::getInstance() { return gDesign.load(); }

// Unlike the manager's slot, this one accepts any value, null included, and overwrites the former
// driver without deleting it.
void IEbyDesign::setInstance(IEbyDesign* design) { gDesign.store(design); }

} // namespace EBYI

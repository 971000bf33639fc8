/*
 * Keeps the one feed manager and forwards the static accessors to it.
 */
#include "axes/ffyi/ifabricfeedymgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace FFYI {

namespace {
    // Initialized at compile time, so it is usable during other static initialization.
    constinit SYM::CSubSystemInstance<IFabricFeedYMGR> gInstance;
} // namespace

void IFabricFeedYMGR::registerInstance(IFabricFeedYMGR* manager) { gInstance.set(manager); }

IFabricFeedYMGR* IFabricFeedYMGR::getInstance() { return gInstance.get(); }

void IFabricFeedYMGR::clearInstance(IFabricFeedYMGR* manager) { gInstance.clear(manager); }

} // namespace FFYI

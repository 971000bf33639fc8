/*
 * Passes the static calls on to one subsystem instance holder, which stores the manager.
 */
#include "machine/pdoi/ipowerdownobservermgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace PDOI {

namespace {
    // Initialised at compile time, so it can be used during other objects' static initialisation.
    constinit SYM::CSubSystemInstance<IPowerDownObserverMGR> gInstance;
} // namespace

void IPowerDownObserverMGR::setInstance(IPowerDownObserverMGR* instance) { gInstance.set(instance); }

IPowerDownObserverMGR* IPowerDownObserverMGR::getInstance() { return gInstance.get(); }

void IPowerDownObserverMGR::clearInstance(IPowerDownObserverMGR* instance) { gInstance.clear(instance); }

} // namespace PDOI

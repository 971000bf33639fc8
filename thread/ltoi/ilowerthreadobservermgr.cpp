/*
 * Holds the lower-thread observer's manager in one file-local slot that the static functions set,
 * read and clear, so users depend only on the interface.
 */
#include "thread/ltoi/ilowerthreadobservermgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace LTOI {

namespace {
    constinit SYM::CSubSystemInstance<ILowerThreadObserverMGR> gInstance;
} // namespace

void ILowerThreadObserverMGR::setInstance(ILowerThreadObserverMGR* manager) { gInstance.set(manager); }

ILowerThreadObserverMGR* ILowerThreadObserverMGR::getInstance() { return gInstance.get(); }

void ILowerThreadObserverMGR::clearInstance(ILowerThreadObserverMGR* manager) { gInstance.clear(manager); }

} // namespace LTOI

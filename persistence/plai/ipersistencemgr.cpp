#include "persistence/plai/ipersistencemgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace PLAI {

namespace {
    constinit SYM::CSubSystemInstance<IPersistenceMGR> gInstance;
} // namespace

void IPersistenceMGR::setInstance(IPersistenceMGR* instance) { gInstance.set(instance); }

IPersistenceMGR* IPersistenceMGR::getInstance() { return gInstance.get(); }

void IPersistenceMGR::clearInstance(IPersistenceMGR* instance) { gInstance.clear(instance); }

} // namespace PLAI

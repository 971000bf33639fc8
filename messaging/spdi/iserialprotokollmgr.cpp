/*
 * Keeps the one manager pointer in a constinit holder, which is initialized statically and so is
 * ready before any dynamic initializer in the program runs.
 */
#include "messaging/spdi/iserialprotokollmgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace SPDI {

namespace {
    constinit SYM::CSubSystemInstance<ISerialProtokollMGR> gInstance;
} // namespace

void ISerialProtokollMGR::setInstance(ISerialProtokollMGR* instance) { gInstance.set(instance); }

ISerialProtokollMGR* ISerialProtokollMGR::getInstance() { return gInstance.get(); }

void ISerialProtokollMGR::clearInstance(ISerialProtokollMGR* instance) { gInstance.clear(instance); }

} // namespace SPDI

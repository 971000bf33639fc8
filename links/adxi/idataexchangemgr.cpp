/*
 * Keeps the one data exchange manager in a constant-initialized slot, to which set, get and clear
 * forward, so the slot is ready before dynamic initialization runs.
 */
#include "links/adxi/idataexchangemgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace ADXI {

namespace {
    constinit SYM::CSubSystemInstance<IDataExchangeMGR> gInstance;
} // namespace

void IDataExchangeMGR::setInstance(IDataExchangeMGR* instance) { gInstance.set(instance); }

IDataExchangeMGR* IDataExchangeMGR::getInstance() { return gInstance.get(); }

void IDataExchangeMGR::clearInstance(IDataExchangeMGR* instance) { gInstance.clear(instance); }

} // namespace ADXI

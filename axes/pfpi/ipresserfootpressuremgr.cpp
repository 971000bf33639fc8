/*
 * Forwards storing, fetching and clearing of the manager to one holder, which constinit
 * initializes at compile time, so it is ready before any dynamic initialization runs.
 */
#include "axes/pfpi/ipresserfootpressuremgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace PFPI {

namespace {
    constinit SYM::CSubSystemInstance<IPresserFootPressureMGR> gInstance;
} // namespace

void IPresserFootPressureMGR::registerInstance(IPresserFootPressureMGR* manager) { gInstance.set(manager); }

IPresserFootPressureMGR* IPresserFootPressureMGR::getInstance() { return gInstance.get(); }

void IPresserFootPressureMGR::clearInstance(IPresserFootPressureMGR* manager) { gInstance.clear(manager); }

} // namespace PFPI

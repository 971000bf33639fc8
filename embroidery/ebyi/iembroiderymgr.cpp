/*
 * Keeps the embroidery manager in one slot that set, get and clear share. Being constinit, it is
 * ready before any dynamic initialisation runs.
 */
#include "embroidery/ebyi/iembroiderymgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace EBYI {

namespace {
    constinit SYM::CSubSystemInstance<IEmbroideryMGR> gInstance;
} // namespace

void IEmbroideryMGR::setInstance(IEmbroideryMGR* instance) { gInstance.set(instance); }

IEmbroideryMGR* IEmbroideryMGR::getInstance() { return gInstance.get(); }

void IEmbroideryMGR::clearInstance(IEmbroideryMGR* instance) { gInstance.clear(instance); }

} // namespace EBYI

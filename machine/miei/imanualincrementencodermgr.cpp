/*
 * Keeps the process's one encoder manager in a file-local holder that the three static functions
 * share. The holder is constant-initialised, so it is usable before any dynamic initialisation
 * runs.
 */
#include "machine/miei/imanualincrementencodermgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace MIEI {

namespace {
    constinit SYM::CSubSystemInstance<IManualIncrementEncoderMGR> gInstance;
} // namespace

void IManualIncrementEncoderMGR::registerInstance(IManualIncrementEncoderMGR* manager) { gInstance.set(manager); }

IManualIncrementEncoderMGR* IManualIncrementEncoderMGR::getInstance() { return gInstance.get(); }

void IManualIncrementEncoderMGR::clearInstance(IManualIncrementEncoderMGR* manager) { gInstance.clear(manager); }

} // namespace MIEI

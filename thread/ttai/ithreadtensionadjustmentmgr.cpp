/*
 * Keeps the manager pointer in one file-local holder behind three static functions; constinit
 * guarantees the holder is initialised at compile time, before any dynamic initialiser runs.
 */
#include "thread/ttai/ithreadtensionadjustmentmgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace TTAI {

namespace {
    constinit SYM::CSubSystemInstance<IThreadTensionAdjustmentMGR> gInstance;
} // namespace

void IThreadTensionAdjustmentMGR::setInstance(IThreadTensionAdjustmentMGR* manager) { gInstance.set(manager); }

IThreadTensionAdjustmentMGR* IThreadTensionAdjustmentMGR::getInstance() { return gInstance.get(); }

void IThreadTensionAdjustmentMGR::clearInstance(IThreadTensionAdjustmentMGR* manager) { gInstance.clear(manager); }

} // namespace TTAI

/*
 * Forwards registration, lookup and removal of the stitch processor manager to one file-local
 * holder that the three static methods share.
 */
#include "embroidery/espi/iembroiderystitchprocessormgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace ESPI {

namespace {
    // Constant-initialised, so static constructors in other files can already use it.
    constinit SYM::CSubSystemInstance<IEmbroideryStitchProcessorMGR> gInstance;
} // namespace

void IEmbroideryStitchProcessorMGR::setInstance(IEmbroideryStitchProcessorMGR* instance) { gInstance.set(instance); }

IEmbroideryStitchProcessorMGR* IEmbroideryStitchProcessorMGR::getInstance() { return gInstance.get(); }

void IEmbroideryStitchProcessorMGR::clearInstance(IEmbroideryStitchProcessorMGR* instance)
{
    gInstance.clear(instance);
}

} // namespace ESPI

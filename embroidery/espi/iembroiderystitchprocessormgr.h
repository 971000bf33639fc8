#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace ESPI {

// The embroidery stitch processor: the service that recalculates the
// stitches of scaled designs, thread owner "ESP".
class IEmbroideryStitchProcessorMGR : public SYMI::ISubSystemMGR {
public:
    // Stores the manager once and registers it as a subsystem; a second
    // one or null is a program error.
    static void setInstance(IEmbroideryStitchProcessorMGR* instance);
    // The manager, or null; handing it out resolves a relation to it.
    static IEmbroideryStitchProcessorMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IEmbroideryStitchProcessorMGR* instance);
};

} // namespace ESPI

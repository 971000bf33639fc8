#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace TTAI {

// The thread-tension adjustment's manager ("TTA").
class IThreadTensionAdjustmentMGR : public SYMI::ISubSystemMGR {
public:
    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void setInstance(IThreadTensionAdjustmentMGR* manager);
    // The manager, or null while none is registered.
    static IThreadTensionAdjustmentMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IThreadTensionAdjustmentMGR* manager);
};

} // namespace TTAI

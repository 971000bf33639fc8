#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace MACI {

// The machine controller's manager ("MAC"): the system's mode master.
class IMachineControllerMGR : public SYMI::ISubSystemMGR {
public:
    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void registerInstance(IMachineControllerMGR* manager);
    // The manager, or null; handing it out resolves a relation to it.
    static IMachineControllerMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IMachineControllerMGR* manager);
};

} // namespace MACI

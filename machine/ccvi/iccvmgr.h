#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace CCVI {

// The condition checks' manager ("CCV").
class ICCVMGR : public SYMI::ISubSystemMGR {
public:
    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void registerInstance(ICCVMGR* manager);
    // The manager, or null; handing it out resolves a relation to it.
    static ICCVMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(ICCVMGR* manager);
};

} // namespace CCVI

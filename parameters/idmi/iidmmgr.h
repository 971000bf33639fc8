#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace IDMI {

// The machine serial number's subsystem ("IDM", 15).
class IIdmMGR : public SYMI::ISubSystemMGR {
public:
    // Stores the manager once and registers it with the system manager; a
    // second one or null is a program error.
    static void registerInstance(IIdmMGR* manager);
    static IIdmMGR* getInstance();
    // Forgets the manager when it is this one (its destruction).
    static void clearInstance(IIdmMGR* manager);
};

} // namespace IDMI

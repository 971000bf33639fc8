#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace LTOI {

class ILowerThreadObserver;

// The lower-thread observer's manager ("LTO").
class ILowerThreadObserverMGR : public SYMI::ISubSystemMGR {
public:
    virtual ILowerThreadObserver* getLowerThreadObserver() = 0;

    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void setInstance(ILowerThreadObserverMGR* manager);
    // The manager, or null while none is registered.
    static ILowerThreadObserverMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(ILowerThreadObserverMGR* manager);
};

} // namespace LTOI

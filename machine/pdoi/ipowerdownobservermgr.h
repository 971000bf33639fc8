#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace PDOI {

class IPowerDownObserver;

// The manager of the power-down observer.
class IPowerDownObserverMGR : public SYMI::ISubSystemMGR {
public:
    // Null before the observer exists.
    virtual IPowerDownObserver* getPowerDownObserver() = 0;

    // Stores the manager once and registers it as a subsystem; a second
    // one or null is a program error.
    static void setInstance(IPowerDownObserverMGR* instance);
    // The manager, or null; handing it out resolves a relation to it.
    static IPowerDownObserverMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IPowerDownObserverMGR* instance);
};

} // namespace PDOI

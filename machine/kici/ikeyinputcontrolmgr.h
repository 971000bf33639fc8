#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace KICI {

class IKeyInputControl;

// The key input's manager ("KIC").
class IKeyInputControlMGR : public SYMI::ISubSystemMGR {
public:
    // The component, or null before it is made.
    virtual IKeyInputControl* getKeyInputControl() = 0;

    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void registerInstance(IKeyInputControlMGR* manager);
    // The manager, or null; handing it out resolves a relation to it.
    static IKeyInputControlMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IKeyInputControlMGR* manager);
};

} // namespace KICI

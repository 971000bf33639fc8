#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace MSBI {

class IMsgBus;

// The bus manager as the other components see it.
class IMsgBusMGR : public SYMI::ISubSystemMGR {
public:
    // The bus; none before the create step and after terminate.
    virtual IMsgBus* getBus() = 0;

    // Stores the manager once and registers it with the system manager;
    // none or a second one is an assertion.
    static void registerInstance(IMsgBusMGR* manager);
    // The manager or none; tells the system manager that the relation is
    // resolved.
    static IMsgBusMGR* getInstance();
    // Without telling the system manager.
    static IMsgBusMGR* peekInstance();
    // Forgets the manager when it is this one (its destruction, tests).
    static void clearInstance(IMsgBusMGR* manager);
};

// The bus of the registered manager, or none.
IMsgBus* findBus();

} // namespace MSBI

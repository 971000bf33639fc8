#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace ADXI {

// The PC data exchange on port 4 of the serial service protocol.
class IDataExchangeMGR : public SYMI::ISubSystemMGR {
public:
    // Stores the manager once and registers it as a subsystem; a second
    // call or null is a program error.
    static void setInstance(IDataExchangeMGR* instance);
    // The manager, or null.
    static IDataExchangeMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IDataExchangeMGR* instance);
};

} // namespace ADXI

#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace SRCI {

class IPTCPreferredModeCB;

// The production-test manager as the start-up mode investigation sees it.
// No component of this system registers one.
class IProductionTestMGR : public SYMI::ISubSystemMGR {
public:
    // Asks for the preferred start-up mode; the answer comes through the
    // callback.
    virtual void requestPreferredMode(IPTCPreferredModeCB* callback) = 0;

    // Stores the manager once; none or a second one is an assertion.
    static void registerInstance(IProductionTestMGR* manager);
    // Empties the slot (the manager is not deleted).
    static void clearInstance();
};

// The registered production-test manager, after the system manager was told
// of the relation; none when none is registered.
IProductionTestMGR* getProductionTestManager();

} // namespace SRCI

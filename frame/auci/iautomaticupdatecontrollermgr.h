#pragma once

#include "frame/auci/iaucpreferredmodecb.h"
#include "frame/symi/isubsystemmgr.h"

namespace AUCI {

// The automatic-update controller as the other components see it. This
// system has none: the slot stays empty and getInstance answers null.
class IAutomaticUpdateControllerMGR : public SYMI::ISubSystemMGR {
public:
    // Asks for the preferred start mode; the answer comes through callback.
    virtual void requestPreferredMode(IAUCPreferredModeCB* callback) = 0;

    // Stores the controller once; null or a second one is a fatal assertion.
    static void registerInstance(IAutomaticUpdateControllerMGR* manager);
    // The registered controller, after the system manager was asked to
    // resolve the relation to it; null when none is registered.
    static IAutomaticUpdateControllerMGR* getInstance();
    // Empties the slot (the controller is not deleted).
    static void clearInstance();
};

} // namespace AUCI

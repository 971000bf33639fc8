/*
 * Keeps the one machine controller manager in a file-wide holder, which the three static functions
 * set, read and clear.
 */
#include "machine/maci/imachinecontrollermgr.h"

#include "frame/sym/csubsysteminstance.h"

namespace MACI {

namespace {
    // Initialised at compile time, so it can be used from other files' static initialisers
    // whatever their order.
    constinit SYM::CSubSystemInstance<IMachineControllerMGR> gInstance;
} // namespace

void IMachineControllerMGR::registerInstance(IMachineControllerMGR* manager)
{
    gInstance.set(manager, "imachinecontrollermgr", 54, 55);
}

IMachineControllerMGR* IMachineControllerMGR::getInstance() { return gInstance.get(); }

void IMachineControllerMGR::clearInstance(IMachineControllerMGR* manager) { gInstance.clear(manager); }

} // namespace MACI

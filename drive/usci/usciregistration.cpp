/*
 * Makes the package's state message and its five commands known by registering their creators. The
 * lists are kept by hand, so a new command class needs its own line in registerCommands.
 */
#include "drive/usci/usciregistration.h"

#include "drive/usci/ccmduscgetcontrol.h"
#include "drive/usci/ccmduscsetstartrunconditions.h"
#include "drive/usci/ccmduscstartfading.h"
#include "drive/usci/ccmduscstartkickback.h"
#include "drive/usci/ccmduscstopresume.h"
#include "drive/usci/cmsguscstate.h"

namespace USCI {

void registerMessages() { CMsgUSCState::registerCreator(); }

void registerCommands()
{
    CCmdUSCGetControl::registerCreator();
    CCmdUSCSetStartRunConditions::registerCreator();
    CCmdUSCStartFading::registerCreator();
    CCmdUSCStartKickback::registerCreator();
    CCmdUSCStopResume::registerCreator();
}

} // namespace USCI

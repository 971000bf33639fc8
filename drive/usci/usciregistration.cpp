#include "drive/usci/usciregistration.h"

#include "drive/usci/cmsguscstate.h"

namespace USCI {

void registerMessages() { CMsgUSCState::registerCreator(); }

void registerCommands() {}

} // namespace USCI

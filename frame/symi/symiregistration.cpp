#include "frame/symi/symiregistration.h"

#include "frame/symi/ccmdsymgetsubmodestringtoid.h"

namespace SYMI {

void registerCommands() { CCmdSYMGetSubModeStringToId::registerCreator(); }

} // namespace SYMI

#include "parameters/idmi/idmiregistration.h"

#include "parameters/idmi/ccmdidmresetserial.h"
#include "parameters/idmi/cmsgidmresetserial.h"

namespace IDMI {

void registerMessages() { CMsgIDMResetSerial::registerCreator(); }

void registerCommands() { CCmdIDMResetSerial::registerCreator(); }

} // namespace IDMI

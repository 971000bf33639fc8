#pragma once

#include "messaging/cmdi/icmd.h"

namespace USCI {

class IUpperShaftControl;

// The control created for the command's session thread; null (with an
// Error line of the command) when there is no manager or no control.
IUpperShaftControl* findControl(CMDI::ICmd& command);

} // namespace USCI

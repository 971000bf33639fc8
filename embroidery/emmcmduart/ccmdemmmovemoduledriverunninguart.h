#pragma once

#include "embroidery/emmcmd/ccmdemmmovemoduledriverunning.h"
#include "embroidery/emmcmduart/cuartdriverunningcmd.h"

namespace EMMCmdUART {

// The drive-running move on the serial link.
class CCmdEMMMoveModuleDriveRunningUART
    : public CUartDriveRunningCmd<CCmdEMMMoveModuleDriveRunningUART, EMMCmd::CCmdEMMMoveModuleDriveRunning> {
public:
    static constexpr const char* kClassName = "CCmdEMMMoveModuleDriveRunning";
};

} // namespace EMMCmdUART

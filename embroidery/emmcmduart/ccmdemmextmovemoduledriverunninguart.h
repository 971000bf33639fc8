#pragma once

#include "embroidery/emmcmd/ccmdemmextmovemoduledriverunning.h"
#include "embroidery/emmcmduart/cuartdriverunningcmd.h"

namespace EMMCmdUART {

// The drive-running move with a ramp set on the serial link; the move judges
// answers with 0 to 3 only.
class CCmdEMMExtMoveModuleDriveRunningUART
    : public CUartDriveRunningCmd<CCmdEMMExtMoveModuleDriveRunningUART, EMMCmd::CCmdEMMExtMoveModuleDriveRunning> {
public:
    static constexpr const char* kClassName = "CCmdEMMExtMoveModuleDriveRunning";
};

} // namespace EMMCmdUART

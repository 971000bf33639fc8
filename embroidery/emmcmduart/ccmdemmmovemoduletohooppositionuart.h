#pragma once

#include "embroidery/emmcmd/ccmdemmmovemoduletohoopposition.h"
#include "embroidery/emmcmduart/cuartmovecmd.h"

namespace EMMCmdUART {

// The hoop-position move on the serial link.
class CCmdEMMMoveModuleToHoopPositionUART
    : public CUartPositionMoveCmd<CCmdEMMMoveModuleToHoopPositionUART, EMMCmd::CCmdEMMMoveModuleToHoopPosition> {
public:
    static constexpr const char* kClassName = "CCmdEMMMoveModuleToHoopPosition";
};

} // namespace EMMCmdUART

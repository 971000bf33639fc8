#pragma once

#include "embroidery/emmcmd/ccmdemmextmovemoduletoreferenceposition.h"
#include "embroidery/emmcmduart/cuartmovecmd.h"

namespace EMMCmdUART {

// The reference-position move with a ramp set on the serial link.
class CCmdEMMExtMoveModuleToReferencePositionUART
    : public CUartPositionMoveCmd<CCmdEMMExtMoveModuleToReferencePositionUART,
          EMMCmd::CCmdEMMExtMoveModuleToReferencePosition> {
public:
    static constexpr const char* kClassName = "CCmdEMMExtMoveModuleToReferencePosition";
};

} // namespace EMMCmdUART

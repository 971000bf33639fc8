#pragma once

#include "embroidery/emmcmd/ccmdemmmovemoduletoreferenceposition.h"
#include "embroidery/emmcmduart/cuartmovecmd.h"

namespace EMMCmdUART {

// The reference-position move on the serial link.
class CCmdEMMMoveModuleToReferencePositionUART : public CUartPositionMoveCmd<CCmdEMMMoveModuleToReferencePositionUART,
                                                     EMMCmd::CCmdEMMMoveModuleToReferencePosition> {
public:
    static constexpr const char* kClassName = "CCmdEMMMoveModuleToReferencePosition";
};

} // namespace EMMCmdUART

#pragma once

#include "asl/asl/cvsrsinglecommand.h"

namespace ASL {

// Restarts the foot into its bootloader.
class CStartBootloaderMode : public CVsrAckCommand {
public:
    CStartBootloaderMode(CVSRReader* reader, CVSRWriter* writer)
        : CVsrAckCommand(reader, writer, SShape { "CStartBootloaderMode", 1, kDefaultTimeoutMs, false }, 'P')
    {
    }
};

} // namespace ASL

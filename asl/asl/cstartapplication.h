#pragma once

#include "asl/asl/cvsrsinglecommand.h"

namespace ASL {

// Starts the application from the bootloader.
class CStartApplication : public CVsrAckCommand {
public:
    CStartApplication(CVSRReader* reader, CVSRWriter* writer)
        : CVsrAckCommand(reader, writer, SShape { "CStartApplication", 1, 500, false }, 'Z')
    {
    }
};

} // namespace ASL

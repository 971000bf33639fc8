#pragma once

#include "asl/asl/cvsrsinglecommand.h"

namespace ASL {

// The foot writes the page buffer into its flash.
class CPageWrite : public CVsrAckCommand {
public:
    CPageWrite(CVSRReader* reader, CVSRWriter* writer)
        : CVsrAckCommand(reader, writer, SShape { "CPageWrite", 1, 600, false }, 'm')
    {
    }
};

} // namespace ASL

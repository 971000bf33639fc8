#pragma once

#include "asl/asl/cvsrsinglecommand.h"

#include <array>

namespace ASL {

// One request byte set for the whole class, acknowledged by the foot.
// The request is one buffer for the whole class, set before the command
// is added to a runner.
class CCommand : public CVsrAckCommand {
public:
    CCommand(CVSRReader* reader, CVSRWriter* writer)
        : CVsrAckCommand(reader, writer, SShape { "CCommand", 1, 500, false }, sRequest.data(), 1)
    {
    }
    static void setCommandByte(std::uint8_t byte) { sRequest[0] = byte; }

private:
    static inline std::array<std::uint8_t, 1> sRequest { 0 };
};

} // namespace ASL

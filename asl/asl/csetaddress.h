#pragma once

#include "asl/asl/cvsrsinglecommand.h"

#include <array>

namespace ASL {

// The foot's address for the next memory access: '@', then the address high byte first.
// The request is one buffer for the whole class, set before the command
// is added to a runner.
class CSetAddress : public CVsrAckCommand {
public:
    CSetAddress(CVSRReader* reader, CVSRWriter* writer)
        : CVsrAckCommand(reader, writer, SShape { "CSetAddress", 1, kDefaultTimeoutMs, true }, sRequest.data(), 3)
    {
    }
    static void setAddress(std::uint16_t address)
    {
        sRequest[0] = 0x40;
        sRequest[1] = static_cast<std::uint8_t>(address >> 8);
        sRequest[2] = static_cast<std::uint8_t>(address & 0xFF);
    }

private:
    static inline std::array<std::uint8_t, 3> sRequest { 0x40, 0, 0 };
};

} // namespace ASL

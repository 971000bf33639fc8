#pragma once

#include "asl/asl/cvsrsinglecommand.h"

#include <array>

namespace ASL {

// Switches the sensor's LED: 'l', then 1 for on and 0 otherwise.
// The request is one buffer for the whole class, set before the command
// is added to a runner.
class CSetLed : public CVsrAckCommand {
public:
    CSetLed(CVSRReader* reader, CVSRWriter* writer)
        : CVsrAckCommand(reader, writer, SShape { "CSetLed", 1, kDefaultTimeoutMs, false }, sRequest.data(), 2)
    {
    }
    static void setLedOn(std::int32_t value)
    {
        sRequest[0] = 'l';
        sRequest[1] = value == 1 ? 0x01 : 0x00;
    }

private:
    static inline std::array<std::uint8_t, 2> sRequest { 'l', 0 };
};

} // namespace ASL

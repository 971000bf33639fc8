#pragma once

#include <cstdint>

namespace TCSI {

// Severity of a trace line, and the threshold of a trace area.
enum ETraceType : std::int32_t {
    eTraceOff = 0,
    eTraceFatalError = 1,
    eTraceError = 2,
    eTraceWarning = 3,
    eTraceInfo = 4,
};

// Category of a trace line; single bits.
enum ETraceKind : std::int32_t {
    eKindDefault = 1,
    eKindIn = 2,
    eKindOut = 4,
    eKindProcessing = 8,
    eKindMaster = 16,
    eKindSlave = 32,
    eKindManual = 64,
    eKindHardware = 128,
};

// "Off" for any value outside 1..4.
const char* getTraceTypeText(std::int32_t type);
// "Undefined" for anything but one of the single bits above.
const char* getTraceKindText(std::int32_t kind);

// Name hash of a trace area: lookup2 over the bytes, initial value 1.
std::uint32_t hashTraceAreaName(const char* name);
std::uint32_t lookup2(const unsigned char* data, std::uint32_t length, std::uint32_t initval);

} // namespace TCSI

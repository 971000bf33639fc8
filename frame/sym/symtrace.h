#pragma once

#include <cstdint>
#include <string>

#include "trace/tcsi/tracetypes.h"

namespace TCSI {
class CTraceArea;
}

namespace SYM {

// The trace area "SYM" of the system manager and the subsystem runners.
TCSI::CTraceArea& getTraceArea();

// One line of text on "SYM", when the area admits the type.
void traceLine(TCSI::ETraceType type, TCSI::ETraceKind kind, const std::string& text);

// OS time stamps (high-resolution counter) and their difference in µs.
std::uint64_t nowStamp();
std::int32_t elapsedUs(std::uint64_t earlier, std::uint64_t later);

} // namespace SYM

#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace EMMStrategiesNG {

// The trace area "EMMCmdNG_CalculateThreadTension" of the thread-tension
// calculator.
TCSI::CTraceArea& getTraceArea();

void traceText(std::int32_t type, const std::string& text);

} // namespace EMMStrategiesNG

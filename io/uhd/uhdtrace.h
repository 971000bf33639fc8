#pragma once

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace UHD {

// The module's trace area "UHD" (level warning).
TCSI::CTraceArea& getTraceArea();
// The area " StepperPos" of the runners' position observables.
TCSI::CTraceArea& getStepperPosArea();

void traceText(std::int32_t type, const std::string& text);

} // namespace UHD

#pragma once

#include "trace/tcsi/ctracearea.h"

#include <string>

namespace VCP {

// The area "VCP" of the accessory link.
TCSI::CTraceArea& getTraceArea();
// The area "VCP_SP" of the service-protocol script answers.
TCSI::CTraceArea& getSPTraceArea();

// One line with one text on "VCP", when admitted.
void traceText(std::int32_t type, const std::string& text);
void traceSPText(std::int32_t type, const std::string& text);

} // namespace VCP

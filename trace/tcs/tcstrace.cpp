/*
 * Holds the module's single trace area, which both functions below hand out or use.
 */
#include "trace/tcs/tcstrace.h"

namespace TCS {

namespace {
    TCSI::CTraceArea gTcsArea("TCS", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gTcsArea; }

void traceText(std::int32_t type, const std::string& text) { gTcsArea.traceText(type, text); }

} // namespace TCS

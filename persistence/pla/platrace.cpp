#include "persistence/pla/platrace.h"

namespace PLA {

namespace {
    TCSI::CTraceArea gArea("PLA", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gArea; }

void traceText(std::int32_t type, const std::string& text) { gArea.traceText(type, text); }

} // namespace PLA

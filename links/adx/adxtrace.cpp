#include "links/adx/adxtrace.h"

namespace ADX {

namespace {
    TCSI::CTraceArea gArea("ADX", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gArea; }

void traceText(std::int32_t type, const std::string& text) { gArea.traceText(type, text); }

} // namespace ADX

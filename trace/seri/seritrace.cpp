/*
 * Owns the one "SERI" trace area and sends the module's texts through it.
 */
#include "trace/seri/seritrace.h"

namespace SERI {

namespace {
    TCSI::CTraceArea gSeriArea("SERI", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gSeriArea; }

void traceText(std::int32_t type, const std::string& text) { gSeriArea.traceText(type, text); }

} // namespace SERI

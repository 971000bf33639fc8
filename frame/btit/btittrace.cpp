/*
 * One file-local trace area, created at warning level, serves both functions; traceLine passes
 * type and text on unchanged.
 */
#include "frame/btit/btittrace.h"

#include "trace/tcsi/ctracearea.h"

namespace BTIT {

namespace {
    TCSI::CTraceArea gTraceArea("BTIT", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gTraceArea; }

void traceLine(TCSI::ETraceType type, const std::string& text) { gTraceArea.traceText(type, text); }

} // namespace BTIT

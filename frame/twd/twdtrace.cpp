/*
 * Keeps the trace area that the watchdog's lines go through and passes each text on to it.
 */
#include "frame/twd/twdtrace.h"

#include "trace/tcsi/ctracearea.h"

namespace TWD {

namespace {
    TCSI::CTraceArea gTraceArea("TWD", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gTraceArea; }

void traceLine(TCSI::ETraceType type, const std::string& text) { gTraceArea.traceText(type, text); }

} // namespace TWD

/*
 * Builds the trace area on first use, starting at warning level, and sends error texts through it.
 */
#include "parameters/pari/paritrace.h"

#include "trace/tcsi/ctracearea.h"

namespace PARI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("PARI", TCSI::eTraceWarning);
    return area;
}

void traceError(const std::string& text) { getTraceArea().traceText(TCSI::eTraceError, text); }

} // namespace PARI

/*
 * Keeps one trace area, built at warning level on first use, and sends the given texts to it.
 */
#include "ui/uicstp/uicstptrace.h"

#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

namespace UICStp {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("UICStp", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UICStp

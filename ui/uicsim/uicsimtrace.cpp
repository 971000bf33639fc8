/*
 * Sends trace text to one shared area, a function-local static that is built at the first call.
 */
#include "ui/uicsim/uicsimtrace.h"

#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

namespace UICSim {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("UICSim", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UICSim

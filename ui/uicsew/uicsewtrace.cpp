/*
 * Gives the module one shared trace area, with warning as its level, and a shortcut for writing
 * text to it.
 */
#include "ui/uicsew/uicsewtrace.h"

#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

namespace UICSew {

TCSI::CTraceArea& getTraceArea()
{
    // Built by the first caller, so it is ready even for code that traces during static
    // initialisation.
    static TCSI::CTraceArea area("UICSew", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UICSew

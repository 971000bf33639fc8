/*
 * Builds the module's one trace area on first use and passes each line of text on to it.
 */
#include "ui/uimrx/uimrxtrace.h"

#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

namespace UIMRX {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("UIMRX", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UIMRX

#include "swc/swc/swctrace.h"

#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

namespace SWC {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("SWC", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace SWC

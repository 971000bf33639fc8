#include "ui/uicsrc/uicsrctrace.h"

#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

namespace UICSrc {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("UICSrc", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UICSrc

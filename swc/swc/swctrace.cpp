#include "swc/swc/swctrace.h"

#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

namespace SWC {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("SWC", TCSI::eTraceWarning);
    return area;
}

// The static registration makes it; the module finds it by name.
TCSI::CTraceArea& getTimeTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("SWC_Time"))
            return registered;
        static TCSI::CTraceArea own("SWC_Time", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace SWC

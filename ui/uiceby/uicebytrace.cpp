/*
 * Holds the trace area shared by this namespace, constructed on first use, and passes texts on to
 * it.
 */
#include "ui/uiceby/uicebytrace.h"

#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

namespace UICEby {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("UICEby", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UICEby

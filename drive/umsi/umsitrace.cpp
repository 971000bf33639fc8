/*
 * Looks up or creates the trace area "UMSI" once, at the first call, and sends the package's trace
 * text through it from then on.
 */
#include "drive/umsi/umsitrace.h"

#include "trace/tcsi/ctracearea.h"

namespace UMSI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("UMSI"))
            return registered;
        static TCSI::CTraceArea own("UMSI", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UMSI

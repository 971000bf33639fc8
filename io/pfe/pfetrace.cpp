/*
 * Finds the trace area "PFE", or creates it at first use, and sends the emulator's texts to it.
 */
#include "io/pfe/pfetrace.h"

#include "trace/tcsi/ctracearea.h"

namespace PFE {

TCSI::CTraceArea& getTraceArea()
{
    // Initialized once, even when several threads trace first.
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("PFE"))
            return registered;
        static TCSI::CTraceArea own("PFE", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace PFE

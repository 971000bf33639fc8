/*
 * Looks up the trace area on first use, keeps it for later calls and writes error lines to it.
 */
#include "messaging/spds/spdstrace.h"

#include "trace/tcsi/ctracearea.h"

namespace SPDS {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("SPDS"))
            return registered;
        // Static because the returned pointer must outlive the lambda.
        static TCSI::CTraceArea own("SPDS", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceError(const std::string& text) { getTraceArea().traceText(TCSI::eTraceError, text); }

} // namespace SPDS

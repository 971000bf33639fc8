/*
 * Sends the package's trace calls to one area, resolved on first use and kept: an area already
 * registered under the name wins, else a local one at warning level.
 */
#include "io/iopi/iopitrace.h"

#include "trace/tcsi/ctracearea.h"

namespace IOPI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("IOPI"))
            return registered;
        static TCSI::CTraceArea own("IOPI", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

bool isTraceEnabled(std::int32_t type) { return getTraceArea().isEnabled(type); }

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace IOPI

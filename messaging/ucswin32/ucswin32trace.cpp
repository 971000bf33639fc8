/*
 * Looks up or makes the module's trace area on first use and writes trace lines to it.
 */
#include "messaging/ucswin32/ucswin32trace.h"

#include "trace/tcsi/ctracearea.h"

namespace UCSWin32 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("UCSWin32"))
            return registered;
        // Made only when no area has the name yet; static, so the pointer outlives the lambda.
        static TCSI::CTraceArea own("UCSWin32", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UCSWin32

/*
 * Finds or makes the trace area once, on first use, and keeps it for the process; text goes out
 * only when its type is enabled there.
 */
#include "embroidery/emmcmdng/emmcmdngtrace.h"

namespace EMMCmdNG {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("EMMCmdNG"))
            return registered;
        static TCSI::CTraceArea own("EMMCmdNG", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text)
{
    if (getTraceArea().isEnabled(type))
        getTraceArea().traceText(type, text);
}

} // namespace EMMCmdNG

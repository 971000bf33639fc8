#include "embroidery/emmcmd/emmcmdtrace.h"

namespace EMMCmd {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("EMMCmd"))
            return registered;
        static TCSI::CTraceArea own("EMMCmd", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

// The static registration makes it; the module finds it by name.
TCSI::CTraceArea& getTestTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("EMMCmd_Test"))
            return registered;
        static TCSI::CTraceArea own("EMMCmd_Test", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace EMMCmd

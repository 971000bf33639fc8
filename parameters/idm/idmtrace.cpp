#include "parameters/idm/idmtrace.h"

namespace IDM {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("IDM", TCSI::eTraceWarning);
    return area;
}

void trace(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace IDM

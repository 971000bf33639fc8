#include "messaging/cmdi/cmditrace.h"

#include "trace/tcsi/ctracearea.h"

namespace CMDI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("CMDI", TCSI::eTraceError);
    return area;
}

void traceText(TCSI::CTraceArea& area, std::int32_t type, const std::string& text)
{
    if (!area.isEnabled(type))
        return;
    TCSI::TTraceLine line = area.openLine(type, TCSI::eKindDefault);
    line->writeString(text);
}

} // namespace CMDI

#include "usp/usp/usptrace.h"

#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"

namespace USP {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("USP", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

void traceText(std::int32_t type, std::int32_t kind, const std::string& text)
{
    TCSI::CTraceArea& area = getTraceArea();
    if (!area.isEnabled(type))
        return;
    TCSI::TTraceLine line = area.openLine(type, kind);
    if (!line.isEmpty())
        line->writeString(text);
}

void reportMisuse(const std::string& text, const char* source, std::int32_t line)
{
    traceText(TCSI::eTraceError, text);
    TCSI::assertFailed(source, line);
}

} // namespace USP

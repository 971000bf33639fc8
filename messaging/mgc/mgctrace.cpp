/*
 * Writes an error text and its detail as one line to a trace area made on first use, and nothing
 * while the error level is off.
 */
#include "messaging/mgc/mgctrace.h"

#include <string>

namespace MGC {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("MGC", TCSI::eTraceInfo);
    return area;
}

void traceError(const char* text, const std::string& detail)
{
    TCSI::CTraceArea& area = getTraceArea();
    if (!area.isEnabled(TCSI::eTraceError))
        return;
    TCSI::TTraceLine line = area.openLine(TCSI::eTraceError, TCSI::eKindDefault);
    line->writeText(text).writeText(detail.c_str());
}

} // namespace MGC

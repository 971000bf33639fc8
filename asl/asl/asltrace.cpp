/*
 * Gives the component one shared trace area and passes on just the texts whose type that area has
 * enabled.
 */
#include "asl/asl/asltrace.h"

namespace ASL {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("ASL", TCSI::eTraceWarning);
    return area;
}

void trace(std::int32_t type, const std::string& text)
{
    if (getTraceArea().isEnabled(type))
        getTraceArea().traceText(type, text);
}

void info(const std::string& text) { trace(TCSI::eTraceInfo, text); }

} // namespace ASL

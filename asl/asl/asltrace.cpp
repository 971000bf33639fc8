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

} // namespace ASL

#include "machine/mssom2/mssom2trace.h"

namespace MSSOM2 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("MSSOM2", TCSI::eTraceWarning);
    return area;
}

void trace(std::int32_t type, const std::string& text)
{
    if (getTraceArea().isEnabled(type))
        getTraceArea().traceText(type, text);
}

} // namespace MSSOM2

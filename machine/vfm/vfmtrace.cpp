#include "machine/vfm/vfmtrace.h"

namespace VFM {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("VFM", TCSI::eTraceWarning);
    return area;
}

void trace(std::int32_t type, const std::string& text)
{
    if (getTraceArea().isEnabled(type))
        getTraceArea().traceText(type, text);
}

} // namespace VFM

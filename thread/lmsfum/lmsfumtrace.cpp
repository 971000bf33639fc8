#include "thread/lmsfum/lmsfumtrace.h"

#include "trace/tcsi/tracetypes.h"

namespace LMSFum {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("LMS", TCSI::eTraceWarning);
    return area;
}

void traceInfo(const std::string& text)
{
    if (getTraceArea().isEnabled(TCSI::eTraceInfo))
        getTraceArea().traceText(TCSI::eTraceInfo, text);
}

} // namespace LMSFum

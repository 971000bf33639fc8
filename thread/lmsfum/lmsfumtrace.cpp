#include "thread/lmsfum/lmsfumtrace.h"

#include "trace/tcsi/tracetypes.h"

namespace LMSFum {

// The static registration makes it; the module finds it by name.
TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("LMS"))
            return registered;
        static TCSI::CTraceArea own("LMS", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceInfo(const std::string& text)
{
    if (getTraceArea().isEnabled(TCSI::eTraceInfo))
        getTraceArea().traceText(TCSI::eTraceInfo, text);
}

} // namespace LMSFum

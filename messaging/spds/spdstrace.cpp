#include "messaging/spds/spdstrace.h"

#include "trace/tcsi/ctracearea.h"

namespace SPDS {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("SPDS"))
            return registered;
        static TCSI::CTraceArea own("SPDS", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceError(const std::string& text)
{
    TCSI::CTraceArea& area = getTraceArea();
    if (!area.isEnabled(TCSI::eTraceError))
        return;
    TCSI::TTraceLine line = area.openLine(TCSI::eTraceError, TCSI::eKindDefault);
    line->writeString(text);
}

} // namespace SPDS

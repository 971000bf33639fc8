#include "io/iopi/iopitrace.h"

#include "trace/tcsi/ctracearea.h"

namespace IOPI {

namespace {
TCSI::CTraceArea& traceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("IOPI"))
            return registered;
        static TCSI::CTraceArea own("IOPI", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}
} // namespace

bool isTraceEnabled(std::int32_t type)
{
    return traceArea().isEnabled(type);
}

void traceText(std::int32_t type, const std::string& text)
{
    TCSI::CTraceArea& area = traceArea();
    if (!area.isEnabled(type))
        return;
    TCSI::TTraceLine line = area.openLine(type, TCSI::eKindDefault);
    line->writeString(text);
}

} // namespace IOPI

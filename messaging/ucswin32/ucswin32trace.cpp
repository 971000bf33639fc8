#include "messaging/ucswin32/ucswin32trace.h"

#include "trace/tcsi/ctracearea.h"

namespace UCSWin32 {

namespace {
TCSI::CTraceArea& traceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("UCSWin32"))
            return registered;
        static TCSI::CTraceArea own("UCSWin32", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}
} // namespace

void traceText(std::int32_t type, const std::string& text)
{
    TCSI::CTraceArea& area = traceArea();
    if (!area.isEnabled(type))
        return;
    TCSI::TTraceLine line = area.openLine(type, TCSI::eKindDefault);
    line->writeString(text);
}

} // namespace UCSWin32

#include "frame/symi/symitrace.h"

#include "trace/tcsi/ctracearea.h"

namespace SYMI {

namespace {
    TCSI::CTraceArea gTraceArea("SYMI", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gTraceArea; }

void traceSymi(TCSI::ETraceType type, TCSI::ETraceKind kind, const std::string& text)
{
    if (!gTraceArea.isEnabled(type))
        return;
    TCSI::TTraceLine line = gTraceArea.openLine(type, kind);
    line->writeString(text);
}

} // namespace SYMI

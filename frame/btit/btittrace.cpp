#include "frame/btit/btittrace.h"

#include "trace/tcsi/ctracearea.h"

namespace BTIT {

namespace {
TCSI::CTraceArea gTraceArea("BTIT", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea()
{
    return gTraceArea;
}

void traceLine(TCSI::ETraceType type, const std::string& text)
{
    if (!gTraceArea.isEnabled(type))
        return;
    TCSI::TTraceLine line = gTraceArea.openLine(type, TCSI::eKindDefault);
    line->writeString(text);
}

} // namespace BTIT

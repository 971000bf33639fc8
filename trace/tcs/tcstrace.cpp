#include "trace/tcs/tcstrace.h"

namespace TCS {

namespace {
TCSI::CTraceArea gTcsArea("TCS", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea()
{
    return gTcsArea;
}

void traceText(std::int32_t type, const std::string& text)
{
    if (!gTcsArea.isEnabled(type))
        return;
    TCSI::TTraceLine line = gTcsArea.openLine(type, TCSI::eKindDefault);
    if (!line.isEmpty())
        line->writeString(text);
}

} // namespace TCS

#include "trace/seri/seritrace.h"

namespace SERI {

namespace {
TCSI::CTraceArea gSeriArea("SERI", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea()
{
    return gSeriArea;
}

void traceText(std::int32_t type, const std::string& text)
{
    if (!gSeriArea.isEnabled(type))
        return;
    TCSI::TTraceLine line = gSeriArea.openLine(type, TCSI::eKindDefault);
    line->writeString(text);
}

} // namespace SERI

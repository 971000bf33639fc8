#include "messaging/csi/csitrace.h"

namespace CSI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("CSI", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text)
{
    TCSI::CTraceArea& area = getTraceArea();
    if (!area.isEnabled(type))
        return;
    TCSI::TTraceLine line = area.openLine(type, TCSI::eKindDefault);
    line->writeText(text.c_str());
}

} // namespace CSI

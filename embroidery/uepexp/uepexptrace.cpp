#include "embroidery/uepexp/uepexptrace.h"

namespace UEPExp {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("UEPExp", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UEPExp

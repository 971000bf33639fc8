#include "embroidery/uepexp/uepexptrace.h"

namespace UEPExp {

namespace {
TCSI::CTraceArea gArea("UEPExp", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea()
{
    return gArea;
}

void traceText(std::int32_t type, const std::string& text)
{
    gArea.traceText(type, text);
}

} // namespace UEPExp

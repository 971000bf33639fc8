#include "links/vcp/vcptrace.h"

namespace VCP {

namespace {
    TCSI::CTraceArea gArea("VCP", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gArea; }

TCSI::CTraceArea& getSPTraceArea()
{
    static TCSI::CTraceArea area("VCP_SP", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { gArea.traceText(type, text); }

void traceSPText(std::int32_t type, const std::string& text) { getSPTraceArea().traceText(type, text); }

} // namespace VCP

#include "links/vcp/vcptrace.h"

namespace VCP {

namespace {
    TCSI::CTraceArea gArea("VCP", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gArea; }

TCSI::CTraceArea& getSPTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("VCP_SP"))
            return registered;
        static TCSI::CTraceArea own("VCP_SP", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text) { gArea.traceText(type, text); }

void traceSPText(std::int32_t type, const std::string& text) { getSPTraceArea().traceText(type, text); }

} // namespace VCP

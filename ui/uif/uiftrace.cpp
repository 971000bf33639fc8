#include "ui/uif/uiftrace.h"

#include "trace/tcsi/ctracearea.h"

namespace UIF {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("UIF"))
            return registered;
        static TCSI::CTraceArea own("UIF", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

} // namespace UIF

namespace UIF {

void traceUIF(std::int32_t type, const std::string& text)
{
    TCSI::CTraceArea& area = getTraceArea();
    if (area.isEnabled(type))
        area.traceText(type, text);
}

} // namespace UIF

#include "ui/uicutil/uicutiltrace.h"

#include "trace/tcsi/ctracearea.h"

namespace UICUtil {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("UICUtil"))
            return registered;
        static TCSI::CTraceArea own("UICUtil", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text)
{
    TCSI::CTraceArea& area = getTraceArea();
    if (area.isEnabled(type))
        area.traceText(type, text);
}

} // namespace UICUtil

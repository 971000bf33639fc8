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

} // namespace UICUtil

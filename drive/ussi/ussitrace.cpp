#include "drive/ussi/ussitrace.h"

#include "trace/tcsi/ctracearea.h"

namespace USSI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("USSI"))
            return registered;
        static TCSI::CTraceArea own("USSI", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

} // namespace USSI

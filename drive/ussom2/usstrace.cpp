/*
 * Hands out the trace area "USS", chosen on the first call: a registered one if found, else its
 * own static.
 */
#include "drive/ussom2/usstrace.h"

#include "trace/tcsi/ctracearea.h"

namespace USS {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("USS"))
            return registered;
        static TCSI::CTraceArea own("USS", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

} // namespace USS

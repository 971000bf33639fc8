#include "ui/uici/uicitrace.h"

#include "trace/tcsi/ctracearea.h"

namespace UICI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("UICI"))
            return registered;
        static TCSI::CTraceArea own("UICI", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

} // namespace UICI

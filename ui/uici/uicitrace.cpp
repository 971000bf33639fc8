#include "ui/uici/uicitrace.h"

#include "trace/tcsi/ctracearea.h"

namespace UICI {

// Made by the static registration at its place among the system's areas.
TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("UICI", TCSI::eTraceWarning);
    return area;
}

} // namespace UICI

/*
 * Hands out the package's one trace area, built on the first call.
 */
#include "swc/swci/swcitrace.h"

#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

namespace SWCI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("SWCI", TCSI::eTraceWarning);
    return area;
}

} // namespace SWCI

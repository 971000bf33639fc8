/*
 * Builds the PFPControlNG1 trace area at first use and shares it.
 */
#include "axes/pfpcontrolng1/pfpcontrolng1trace.h"

namespace PFPControlNG1 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("PFPControlNG1", TCSI::eTraceWarning);
    return area;
}

} // namespace PFPControlNG1

/*
 * Gives the whole component one trace area, created at the first call.
 */
#include "axes/pfpng1/pfpng1trace.h"

namespace PFPNG1 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("PFPNG1", TCSI::eTraceWarning);
    return area;
}

} // namespace PFPNG1

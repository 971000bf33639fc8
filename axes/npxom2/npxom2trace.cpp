/*
 * Hands out one shared trace area, built on the first call.
 */
#include "axes/npxom2/npxom2trace.h"

namespace NPXOM2 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("NPXOM2", TCSI::eTraceWarning);
    return area;
}

} // namespace NPXOM2

/*
 * Creates the shared trace area on first use, at warning level.
 */
#include "embroidery/eby/ebytrace.h"

namespace EBY {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("EBY", TCSI::eTraceWarning);
    return area;
}

} // namespace EBY

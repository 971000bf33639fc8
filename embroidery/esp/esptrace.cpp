/*
 * Creates the trace area on first use, at warning level.
 */
#include "embroidery/esp/esptrace.h"

namespace ESP {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("ESP", TCSI::eTraceWarning);
    return area;
}

} // namespace ESP

/*
 * Makes the trace area on first use, with warning level.
 */
#include "messaging/msb/msbtrace.h"

namespace MSB {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("MSB", TCSI::eTraceWarning);
    return area;
}

} // namespace MSB

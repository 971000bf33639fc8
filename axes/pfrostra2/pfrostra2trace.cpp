/*
 * Builds the area on the first call and gives later callers the same object.
 */
#include "axes/pfrostra2/pfrostra2trace.h"

namespace PFROstra2 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("PFROstra2", TCSI::eTraceWarning);
    return area;
}

} // namespace PFROstra2

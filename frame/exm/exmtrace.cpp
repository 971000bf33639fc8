/*
 * Creates the area on the first call and shares it afterwards.
 */
#include "frame/exm/exmtrace.h"

namespace EXM {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("EXM", TCSI::eTraceWarning);
    return area;
}

} // namespace EXM

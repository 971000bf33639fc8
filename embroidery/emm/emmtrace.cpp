#include "embroidery/emm/emmtrace.h"

namespace EMM {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("EMM", TCSI::eTraceWarning);
    return area;
}

} // namespace EMM

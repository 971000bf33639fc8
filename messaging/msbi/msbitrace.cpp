/*
 * Supplies the one trace area that the whole package shares.
 */
#include "messaging/msbi/msbitrace.h"

namespace MSBI {

TCSI::CTraceArea& getTraceArea()
{
    // Built on the first call, so callers need no initialisation order.
    static TCSI::CTraceArea area("MSBI", TCSI::eTraceWarning);
    return area;
}

} // namespace MSBI

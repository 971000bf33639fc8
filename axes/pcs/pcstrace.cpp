/*
 * Builds the PCS trace area at first use and shares it.
 */
#include "axes/pcs/pcstrace.h"

namespace PCS {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("PCS", TCSI::eTraceWarning);
    return area;
}

} // namespace PCS

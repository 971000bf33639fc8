/*
 * Holds the package's one trace area, built on first use.
 */
#include "machine/ccvi/ccvitrace.h"

namespace CCVI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("CCV", TCSI::eTraceWarning);
    return area;
}

} // namespace CCVI

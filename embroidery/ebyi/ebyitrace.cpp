/*
 * Holds the package's single trace area, constructed on the first call.
 */
#include "embroidery/ebyi/ebyitrace.h"

namespace EBYI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("EBYI", TCSI::eTraceWarning);
    return area;
}

} // namespace EBYI

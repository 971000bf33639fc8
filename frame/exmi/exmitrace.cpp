/*
 * Holds the package's one trace area, built by the first call to getTraceArea.
 */
#include "frame/exmi/exmitrace.h"

namespace EXMI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("EXMI", TCSI::eTraceWarning);
    return area;
}

} // namespace EXMI

/*
 * Hands out one function-local trace area, constructed on first use.
 */
#include "persistence/sddwin32/sddwin32trace.h"

namespace SDDWin32 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("SDDWin32", TCSI::eTraceWarning);
    return area;
}

} // namespace SDDWin32

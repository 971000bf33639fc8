/*
 * The area is created on first use and then shared by its callers.
 */
#include "persistence/sddi/sdditrace.h"

namespace SDDI {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("SDDI", TCSI::eTraceWarning);
    return area;
}

} // namespace SDDI

#include "persistence/sdd/sddtrace.h"

namespace SDD {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("SDD", TCSI::eTraceWarning);
    return area;
}

} // namespace SDD

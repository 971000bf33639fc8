#include "machine/pdoom2/pdoom2trace.h"

namespace PDOOM2 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("PDOOM2", 1);
    return area;
}

void trace(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace PDOOM2

/*
 * Keeps one trace area, built on first use, and sends each trace text through it.
 */
#include "machine/mac/mactrace.h"

namespace MAC {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("MAC", TCSI::eTraceWarning);
    return area;
}

void trace(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace MAC

/*
 * Holds the PAC trace area, built on first use, and writes text to it.
 */
#include "parameters/pac/pactrace.h"

namespace PAC {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("PAC", TCSI::eTraceWarning);
    return area;
}

void trace(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace PAC

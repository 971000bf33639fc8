/*
 * Keeps the single trace area behind the free functions; it is built on first use, so callers need
 * no set-up order.
 */
#include "thread/ltong1/ltong1trace.h"

#include "trace/tcsi/tracetypes.h"

namespace LTONG1 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("LTONG1", TCSI::eTraceWarning);
    return area;
}

bool isTracing(std::int32_t level) { return getTraceArea().isEnabled(level); }

void trace(std::int32_t level, const std::string& text)
{
    if (isTracing(level))
        getTraceArea().traceText(level, text);
}

} // namespace LTONG1

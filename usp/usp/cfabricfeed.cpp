/*
 * Replaces a feed outside the closed limits by 0.0 and traces the rejected value if warnings are
 * enabled.
 */
#include "usp/usp/cfabricfeed.h"

#include "trace/tcsi/ctracearea.h"
#include "usp/usp/usptrace.h"

namespace USP {

double limitFeed(double feed, const char* warning)
{
    constexpr double kLimit = 1000.0;
    // Both limits pass unchanged. NaN fails both comparisons and so becomes 0.0 as well.
    if (feed >= -kLimit && feed <= kLimit)
        return feed;
    TCSI::CTraceArea& area = getTraceArea();
    if (area.isEnabled(TCSI::eTraceWarning)) {
        TCSI::TTraceLine line = area.openLine(TCSI::eTraceWarning, TCSI::eKindDefault);
        line->writeText(warning);
        line->writeDouble(feed);
        line->writeText("   =======> wird auf 0.0 gesetzt.");
    }
    return 0.0;
}

} // namespace USP

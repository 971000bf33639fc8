/*
 * Sends the module's trace texts to one area, which getTraceArea picks on its first call and keeps
 * for the rest of the process. The three level functions share one helper that drops texts of a
 * disabled level.
 */
#include "drive/usc/usctrace.h"

#include "trace/tcsi/ctracearea.h"

namespace USC {

namespace {

    void trace(TCSI::ETraceType level, const std::string& text)
    {
        TCSI::CTraceArea& area = getTraceArea();
        if (area.isEnabled(level))
            area.traceText(level, text);
    }

} // namespace

TCSI::CTraceArea& getTraceArea()
{
    // The registered area, else one of the module's own.
    static TCSI::CTraceArea* area = [] {
        // Looked up once: an area registered after the first call is not picked up.
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("USC"))
            return registered;
        static TCSI::CTraceArea own("USC", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceInfo(const std::string& text) { trace(TCSI::eTraceInfo, text); }
void traceWarning(const std::string& text) { trace(TCSI::eTraceWarning, text); }
void traceError(const std::string& text) { trace(TCSI::eTraceError, text); }

} // namespace USC

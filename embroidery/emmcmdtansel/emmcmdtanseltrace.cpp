/*
 * Finds the module's two trace areas by name and passes text on to the main one when the given
 * type is enabled. Each area is looked up on first use and its pointer kept for the life of the
 * process.
 */
#include "embroidery/emmcmdtansel/emmcmdtanseltrace.h"

namespace EMMCmdTansel {

// The static registration makes both areas; the module finds them by name.
TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("EMMCmdTansel"))
            return registered;
        // Fallback when no area is registered under the name; once chosen it stays in use, even if
        // one is registered later.
        static TCSI::CTraceArea own("EMMCmdTansel", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

TCSI::CTraceArea& getTestTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("EMMCmdTansel_Test"))
            return registered;
        static TCSI::CTraceArea own("EMMCmdTansel_Test", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text)
{
    if (getTraceArea().isEnabled(type))
        getTraceArea().traceText(type, text);
}

} // namespace EMMCmdTansel

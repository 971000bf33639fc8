/*
 * Looks up each of the two trace areas by name on first use and keeps the result, creating an area
 * of its own at warning level only when none is registered.
 */
#include "io/uhd/uhdtrace.h"

#include "trace/tcsi/ctracearea.h"

namespace UHD {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("UHD"))
            return registered;
        static TCSI::CTraceArea own("UHD", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

TCSI::CTraceArea& getStepperPosArea()
{
    static TCSI::CTraceArea* area = [] {
        // The leading blank is part of the name, so a lookup without it asks for a different area.
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea(" StepperPos"))
            return registered;
        static TCSI::CTraceArea own(" StepperPos", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UHD

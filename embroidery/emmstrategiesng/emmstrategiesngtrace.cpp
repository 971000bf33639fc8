/*
 * Finds or, on the first call, makes the trace area and keeps it in a function-local static, so
 * later calls skip the lookup; traceText drops text whose type is not enabled.
 */
#include "embroidery/emmstrategiesng/emmstrategiesngtrace.h"

namespace EMMStrategiesNG {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea* area = [] {
        if (TCSI::CTraceArea* registered = TCSI::findTraceArea("EMMCmdNG_CalculateThreadTension"))
            return registered;
        static TCSI::CTraceArea own("EMMCmdNG_CalculateThreadTension", TCSI::eTraceWarning);
        return &own;
    }();
    return *area;
}

void traceText(std::int32_t type, const std::string& text)
{
    if (getTraceArea().isEnabled(type))
        getTraceArea().traceText(type, text);
}

} // namespace EMMStrategiesNG

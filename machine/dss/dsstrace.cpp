#include "machine/dss/dsstrace.h"

namespace DSS {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("DSS", TCSI::eTraceWarning);
    return area;
}

void trace(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace DSS

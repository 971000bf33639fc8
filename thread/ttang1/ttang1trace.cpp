/*
 * Hands out one trace area per getter, each a function-local static built on the first call, so
 * tracing from another file's static initialisers still finds it constructed.
 */
#include "thread/ttang1/ttang1trace.h"

namespace TTANG1 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("TTANG1", TCSI::eTraceWarning);
    return area;
}

TCSI::CTraceArea& getDynamicThreadTensionArea()
{
    // The name is a plain literal, tied to no class: renaming the class leaves it unchanged.
    static TCSI::CTraceArea area("TTANG1_DynamicThreadTension", TCSI::eTraceWarning);
    return area;
}

TCSI::CTraceArea& getDynamicFFXArea()
{
    static TCSI::CTraceArea area("TTANG1_DynamicFFX", TCSI::eTraceWarning);
    return area;
}

TCSI::CTraceArea& getDynamicNBCNPXArea()
{
    static TCSI::CTraceArea area("TTANG1_DynamicNBCNPX", TCSI::eTraceWarning);
    return area;
}

TCSI::CTraceArea& getDynamicNBCFFXArea()
{
    static TCSI::CTraceArea area("TTANG1_DynamicNBCFFX", TCSI::eTraceWarning);
    return area;
}

} // namespace TTANG1

#include "thread/ttang1/ttang1trace.h"

namespace TTANG1 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("TTANG1", TCSI::eTraceWarning);
    return area;
}

} // namespace TTANG1

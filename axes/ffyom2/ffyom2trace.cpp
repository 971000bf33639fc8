#include "axes/ffyom2/ffyom2trace.h"

namespace FFYOM2 {

TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("FFYOM2", TCSI::eTraceWarning);
    return area;
}

} // namespace FFYOM2

#include "ui/uuiwin32/uuiwin32trace.h"

namespace UUIWin32 {

// Made by the static registration at its place among the system's areas.
TCSI::CTraceArea& getTraceArea()
{
    static TCSI::CTraceArea area("UUIWin32", TCSI::eTraceWarning);
    return area;
}

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UUIWin32

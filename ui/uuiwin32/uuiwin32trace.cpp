#include "ui/uuiwin32/uuiwin32trace.h"

namespace UUIWin32 {

namespace {
    TCSI::CTraceArea gArea("UUIWin32", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gArea; }

void traceText(std::int32_t type, const std::string& text) { getTraceArea().traceText(type, text); }

} // namespace UUIWin32

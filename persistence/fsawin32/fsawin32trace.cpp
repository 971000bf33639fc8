/*
 * Holds the one trace area of this namespace, set up at warning level, and forwards text to it.
 */
#include "persistence/fsawin32/fsawin32trace.h"

namespace FSAWin32 {

namespace {
    TCSI::CTraceArea gArea("FSAWin32", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gArea; }

void traceText(std::int32_t type, const std::string& text) { gArea.traceText(type, text); }

} // namespace FSAWin32

/*
 * Keeps one file-local trace area that getTraceArea and traceLine share, and wraps the OS counter.
 * traceLine asks the area first, so a type that is not enabled opens no line. Stamps are raw
 * counter readings; elapsedUs turns a pair into microseconds.
 */
#include "frame/sym/symtrace.h"

#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/ctracearea.h"

namespace SYM {

namespace {
    TCSI::CTraceArea gTraceArea("SYM", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gTraceArea; }

void traceLine(TCSI::ETraceType type, TCSI::ETraceKind kind, const std::string& text)
{
    if (!gTraceArea.isEnabled(type))
        return;
    TCSI::TTraceLine line = gTraceArea.openLine(type, kind);
    line->writeString(text);
}

std::uint64_t nowStamp()
{
    std::uint64_t value = 0;
    OSSI::readHighResCounter(value);
    return value;
}

std::int32_t elapsedUs(std::uint64_t earlier, std::uint64_t later)
{
    return OSSI::getCounterDifferenceUs(earlier, later);
}

} // namespace SYM

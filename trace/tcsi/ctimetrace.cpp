/*
 * Traces the running time of a scope, with one line when it begins and one with the elapsed
 * microseconds when it ends. The nesting depth lives in the trace area and sets the number of
 * leading dots.
 */
#include "trace/tcsi/ctimetrace.h"

#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <string>

namespace TCSI {

namespace {
    // Deeper scopes print no more than the cap.
    std::string dots(std::int32_t depth)
    {
        // A negative depth gives no dots.
        return std::string(static_cast<std::size_t>(std::clamp(depth, 0, CTimeTrace::kMaxDots)), '.');
    }
} // namespace

CTimeTrace::CTimeTrace(CTraceArea& area, std::int32_t type, std::int32_t kind, const char* text)
    : mText(text != nullptr ? text : "")
    , mType(type)
    , mKind(kind)
    , mArea(area)
{
    if (mArea.isEnabled(mType)) {
        // Read before the opening line is written, so the cost of that line is part of the
        // measured time.
        OSSI::readHighResCounter(mStart);
        mStarted = true;
        const std::string prefix = dots(mArea.getDepth());
        TTraceLine line = mArea.openLine(mType, mKind);
        line->writeText("Time: ");
        line->writeString(prefix);
        line->writeText(mText);
        line->writeText("...");
    }
    // Done even when the level is off, to match the unconditional decrement in the destructor if
    // the level changes in between.
    mArea.incrementDepth();
}

CTimeTrace::~CTimeTrace()
{
    const std::int32_t depth = mArea.decrementDepth();
    if (mArea.isEnabled(mType)) {
        std::uint64_t end = 0;
        // Read before the closing line is opened, which keeps that line's output out of the
        // result.
        OSSI::readHighResCounter(end);
        // A scope whose level was raised while it ran has no start stamp.
        const std::int32_t elapsed = mStarted ? OSSI::getCounterDifferenceUs(mStart, end) : 0;
        const std::string prefix = dots(depth);
        TTraceLine line = mArea.openLine(mType, mKind);
        line->writeText("Time: ");
        line->writeString(prefix);
        line->writeText(mText);
        line->writeText(" delayed ");
        line->writeLong(elapsed);
        line->writeText(" us");
    }
}

} // namespace TCSI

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
    return std::string(static_cast<std::size_t>(std::clamp(depth, 0, CTimeTrace::kMaxDots)), '.');
}
} // namespace

CTimeTrace::CTimeTrace(CTraceArea& area, std::int32_t type, std::int32_t kind, const char* text)
    : m_text(text != nullptr ? text : ""), m_type(type), m_kind(kind), m_area(area)
{
    if (m_area.isEnabled(m_type)) {
        OSSI::readHighResCounter(m_start);
        m_started = true;
        const std::string prefix = dots(m_area.getDepth());
        TTraceLine line = m_area.openLine(m_type, m_kind);
        line->writeText("Time: ");
        line->writeString(prefix);
        line->writeText(m_text);
        line->writeText("...");
    }
    m_area.incrementDepth();
}

CTimeTrace::~CTimeTrace()
{
    const std::int32_t depth = m_area.decrementDepth();
    if (m_area.isEnabled(m_type)) {
        std::uint64_t end = 0;
        OSSI::readHighResCounter(end);
        // A scope whose level was raised while it ran has no start stamp.
        const std::int32_t elapsed = m_started ? OSSI::getCounterDifferenceUs(m_start, end) : 0;
        const std::string prefix = dots(depth);
        TTraceLine line = m_area.openLine(m_type, m_kind);
        line->writeText("Time: ");
        line->writeString(prefix);
        line->writeText(m_text);
        line->writeText(" delayed ");
        line->writeLong(elapsed);
        line->writeText(" us");
    }
}

} // namespace TCSI

#pragma once

#include <cstdint>

namespace TCSI {

class CTraceArea;

// Scope timer: traces "Time: " + dots + text + "..." on entry and
// "Time: " + dots + text + " delayed " + µs + " us" on exit, one dot per
// open scope on the area.
class CTimeTrace {
public:
    CTimeTrace(CTraceArea& area, std::int32_t type, std::int32_t kind, const char* text);
    ~CTimeTrace();
    CTimeTrace(const CTimeTrace&) = delete;
    CTimeTrace& operator=(const CTimeTrace&) = delete;

    static constexpr std::int32_t kMaxDots = 99;

private:
    std::uint64_t m_start = 0;
    bool m_started = false;
    const char* m_text;
    std::int32_t m_type;
    std::int32_t m_kind;
    CTraceArea& m_area;
};

} // namespace TCSI

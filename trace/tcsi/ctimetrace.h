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
    std::uint64_t mStart = 0;
    bool mStarted = false;
    const char* mText;
    std::int32_t mType;
    std::int32_t mKind;
    CTraceArea& mArea;
};

} // namespace TCSI

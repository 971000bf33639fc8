#pragma once

#include <cstdint>
#include <string>

namespace platform::os {

// The high-resolution counter: µs of the monotonic clock (virtual in the
// test mode), so that value × 1,000,000 / frequency stays far from 64-bit
// overflow.
std::uint64_t highResCounter();
inline constexpr std::uint64_t kHighResFrequency = 1000000;
inline std::uint64_t highResFrequency() { return kHighResFrequency; }

// later − earlier in µs, as the 32-bit figure the system keeps.
std::int32_t counterDifferenceUs(std::uint64_t earlier, std::uint64_t later);

struct LocalTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0; // 1..12
    std::uint16_t day = 0; // 1..31
    std::uint16_t weekday = 0; // 0 = Sunday
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
    bool operator==(const LocalTime&) const = default;
};

// Local time (the environment's TZ) of the wall clock plus the process's own
// offset.
LocalTime getLocalTime();

// Makes the process's local time read `time` from now on (the weekday is
// ignored). The machine's clock is never touched: only this process's offset
// changes, for the rest of the run, and it is not kept. False for fields that
// are not a time.
bool setLocalTime(const LocalTime& time);

// The offset setLocalTime made, in µs; resetLocalTimeOffset drops it (and
// the next setLocalTime reports again).
std::int64_t localTimeOffsetUs();
void resetLocalTimeOffset();

// "Linux <major>.<minor, 2 digits> Build <patch>" of the running kernel.
std::string osVersionText();

} // namespace platform::os

/*
 * Derives local time from the real-time clock plus an offset that belongs to this process. Setting
 * the time stores a new offset and leaves the clock itself alone, while the high-resolution
 * counter ignores the offset altogether.
 */
#include "platform/os/Time.h"

#include "platform/os/Clock.h"
#include "platform/os/Diagnostics.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <sys/utsname.h>

namespace platform::os {
namespace {

    std::atomic<std::int64_t> offsetUs { 0 };
    std::atomic<bool> offsetReported { false };

    // Rounds towards minus infinity, where C++ division rounds towards zero. For -1 / 1000000 the
    // quotient is 0 with remainder -1, so the result is -1; getLocalTime then gets 999999
    // microseconds instead of a negative fraction.
    std::int64_t floorDiv(std::int64_t a, std::int64_t b)
    {
        const std::int64_t q = a / b;
        return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
    }

} // namespace

std::uint64_t highResCounter() { return static_cast<std::uint64_t>(Clock::nowUs()); }

// Keeps the low 32 bits and reads them as signed, so a later value below the earlier one gives a
// negative result. Distances beyond about 35 minutes wrap.
std::int32_t counterDifferenceUs(std::uint64_t earlier, std::uint64_t later)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later - earlier));
}

LocalTime getLocalTime()
{
    const std::int64_t us = Clock::realtimeUs() + offsetUs.load();
    const time_t seconds = static_cast<time_t>(floorDiv(us, 1000000));
    const std::int64_t micros = us - static_cast<std::int64_t>(seconds) * 1000000;
    struct tm parts {};
    localtime_r(&seconds, &parts);
    LocalTime t;
    t.year = static_cast<std::uint16_t>(parts.tm_year + 1900);
    t.month = static_cast<std::uint16_t>(parts.tm_mon + 1);
    t.day = static_cast<std::uint16_t>(parts.tm_mday);
    t.weekday = static_cast<std::uint16_t>(parts.tm_wday);
    t.hour = static_cast<std::uint16_t>(parts.tm_hour);
    t.minute = static_cast<std::uint16_t>(parts.tm_min);
    t.second = static_cast<std::uint16_t>(parts.tm_sec);
    t.millisecond = static_cast<std::uint16_t>(micros / 1000);
    return t;
}

bool setLocalTime(const LocalTime& time)
{
    // The weekday is not checked or used; getLocalTime works it out from the date.
    if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31 || time.hour > 23 || time.minute > 59
        || time.second > 59 || time.millisecond > 999 || time.year < 1970) {
        return false;
    }
    struct tm parts {};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    // Lets mktime decide from the zone's rules whether daylight saving applies.
    parts.tm_isdst = -1;
    struct tm normalised = parts;
    const time_t seconds = mktime(&normalised);
    // mktime moves 31 April to 1 May; such a day is not a time.
    if (seconds == static_cast<time_t>(-1) || normalised.tm_mday != parts.tm_mday
        || normalised.tm_mon != parts.tm_mon) {
        return false;
    }
    const std::int64_t target = static_cast<std::int64_t>(seconds) * 1000000 + std::int64_t { time.millisecond } * 1000;
    // Measured from the unshifted clock, so a second call replaces the first offset and does not
    // add to it.
    offsetUs.store(target - Clock::realtimeUs());
    if (!offsetReported.exchange(true)) {
        reportDiagnostic("local time set for this process only; the machine's clock is unchanged");
    }
    return true;
}

std::int64_t localTimeOffsetUs() { return offsetUs.load(); }

// Also rearms the report, so the next setLocalTime announces itself again.
void resetLocalTimeOffset()
{
    offsetUs.store(0);
    offsetReported.store(false);
}

std::string osVersionText()
{
    unsigned major = 0, minor = 0, patch = 0;
    struct utsname name;
    if (uname(&name) == 0) {
        // Parts that cannot be read stay 0. A release of 6.8.0-45-generic gives "Linux 6.08 Build
        // 0".
        std::sscanf(name.release, "%u.%u.%u", &major, &minor, &patch);
    }
    char text[64];
    std::snprintf(text, sizeof text, "Linux %u.%02u Build %u", major, minor, patch);
    return text;
}

} // namespace platform::os

/*
 * Turns doubles into text and into 32-bit integers, giving NaN and infinities a fixed result.
 */
#include "ui/uicsew/uicsewtext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace UICSew::SewText {

std::string fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 89 decimals.
    std::array<char, 400> buffer {};
    const auto result
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

std::int32_t saturatingTrunc(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    // Casting a double outside the int32 range is undefined, so the bounds come first: 3e9 gives
    // 2147483647, while -2.9 is cast to -2.
    if (value >= kMax)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= kMin)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace UICSew::SewText

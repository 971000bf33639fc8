/*
 * Text helpers that build a formatted string in two passes, narrow a double to 32 bits without
 * overflow, and shorten a C string.
 */
#include "ui/uiceby/uicebytext.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

namespace UICEby::EbyText {

std::string format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A formatting error (negative length) and an empty result both leave the text empty.
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

std::int32_t saturatingTrunc(double value)
{
    if (std::isnan(value))
        return 0;
    // Checked before the cast, which is undefined for values out of range; in range, -2.9 gives
    // -2.
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::string cut(const char* text, std::size_t maxLength)
{
    std::string result = text != nullptr ? text : "";
    if (result.size() > maxLength)
        result.resize(maxLength);
    return result;
}

} // namespace UICEby::EbyText

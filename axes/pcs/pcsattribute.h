#pragma once

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace PCS {

// One mandatory simple attribute of a stored configuration.
template <class T> void addAttribute(SERI::ISerContext& sink, const char* name, T* field)
{
    SERI::CSimpleAttribute<T> attribute(name, field);
    sink.addSimpleAttribute(attribute);
}

// Truncated toward zero into the int32 range; a value that is no number
// (a spring rate of 0 or a stored value out of all range) gives 0.
inline std::int32_t toInt32(double value)
{
    if (!std::isfinite(value))
        return value > 0.0 ? std::numeric_limits<std::int32_t>::max()
                           : (value < 0.0 ? std::numeric_limits<std::int32_t>::min() : 0);
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace PCS

#pragma once

#include "frame/bti/numerichelpers.h"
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
inline std::int32_t toInt32(double value) { return BTI::saturatedInt32(value); }

} // namespace PCS

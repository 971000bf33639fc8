#pragma once

#include "parameters/pari/cparameter.h"

#include <cstdint>

namespace SWC {

// The value of a parameter that has one, as an integer; false (value
// untouched) for none.
inline bool readIntValue(const PARI::CParameterPtr& parameter, std::int32_t& value)
{
    if (!parameter.hasValue())
        return false;
    value = parameter->getValue(PARI::LAYER_TEMP)->getInt();
    return true;
}

} // namespace SWC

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

// The same as a double (a float cut to 5 decimals) and as a bool.
inline bool readDoubleValue(const PARI::CParameterPtr& parameter, double& value)
{
    if (!parameter.hasValue())
        return false;
    value = parameter->getValue(PARI::LAYER_TEMP)->getDouble();
    return true;
}

inline bool readBoolValue(const PARI::CParameterPtr& parameter, bool& value)
{
    if (!parameter.hasValue())
        return false;
    value = parameter->getValue(PARI::LAYER_TEMP)->getBool();
    return true;
}

} // namespace SWC

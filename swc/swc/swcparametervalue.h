#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

#include <cstdint>

namespace SWC {

// The effective value of a parameter; null without a parameter or a value.
inline const PARI::CVariant* effectiveValue(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull() || !parameter.hasValue())
        return nullptr;
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
    return value == nullptr || value->isEmpty() ? nullptr : value;
}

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

// The value of one layer alone; false (value untouched) when that layer
// holds none.
inline bool readLayerValue(const PARI::CParameterPtr& parameter, std::int32_t layer, double& value)
{
    if (!parameter || !parameter->hasLayerValue(layer))
        return false;
    const PARI::CVariant* held = parameter->getValue(layer, false);
    if (held == nullptr || held->isEmpty())
        return false;
    value = held->getDouble();
    return true;
}

} // namespace SWC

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

// The effective value when it is a number or a bool; a value of another
// type (a PC may publish any) counts as none.
inline const PARI::CVariant* scalarValue(const PARI::CParameterPtr& parameter)
{
    const PARI::CVariant* value = effectiveValue(parameter);
    return value != nullptr && (value->isNumeric() || value->isBool()) ? value : nullptr;
}

// The value of a parameter that has one, as an integer; false (value
// untouched) for none and for one that is no number the type holds.
inline bool readIntValue(const PARI::CParameterPtr& parameter, std::int32_t& value)
{
    const PARI::CVariant* held = effectiveValue(parameter);
    return held != nullptr && held->readInt(value);
}

// The same as a double (a float cut to 5 decimals) and as a bool.
inline bool readDoubleValue(const PARI::CParameterPtr& parameter, double& value)
{
    const PARI::CVariant* held = effectiveValue(parameter);
    return held != nullptr && held->readDouble(value);
}

inline bool readBoolValue(const PARI::CParameterPtr& parameter, bool& value)
{
    const PARI::CVariant* held = effectiveValue(parameter);
    return held != nullptr && held->readBool(value);
}

// The value of one layer alone; false (value untouched) when that layer
// holds none.
inline bool readLayerValue(const PARI::CParameterPtr& parameter, std::int32_t layer, double& value)
{
    if (!parameter || !parameter->hasLayerValue(layer))
        return false;
    const PARI::CVariant* held = parameter->getValue(layer, false);
    return held != nullptr && held->readDouble(value);
}

} // namespace SWC

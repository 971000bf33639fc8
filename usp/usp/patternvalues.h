#pragma once

// The small value helpers of the pattern's operations: effective values,
// limits, rounding and new parameters.

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "usp/usp/csegmentvalues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace USP {

namespace patternvalues {

    // The parameter's effective value; false without one.
    inline bool valueOf(const PARI::CParameterPtr& parameter, double& out)
    {
        if (!parameter.hasValue(PARI::LAYER_TEMP, true))
            return false;
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        if (value == nullptr || value->isEmpty() || !(value->isNumeric() || value->isBool()))
            return false;
        out = value->getDouble();
        return true;
    }

    inline double valueOr(const PARI::CParameterPtr& parameter, double fallback)
    {
        double value = fallback;
        return valueOf(parameter, value) ? value : fallback;
    }

    // The value of the Default layer, falling through (it is the lowest).
    inline double defaultOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_DEFAULT, true) : nullptr;
        return value != nullptr && (value->isNumeric() || value->isBool()) ? value->getDouble() : 0.0;
    }

    inline bool limitOf(const PARI::CVariant* limit, double& out)
    {
        if (limit == nullptr || !(limit->isNumeric() || limit->isBool()))
            return false;
        out = limit->getDouble();
        return true;
    }

    // To the nearest multiple of the step, halves away from zero.
    using segment::roundTo;

    // A stored value as a 32-bit integer, truncated and held within the
    // range whatever a file gives.
    inline std::int32_t toInt(double value)
    {
        if (!(value == value))
            return 0;
        return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
    }

    inline std::string nameOf(PARI::PARAM_ID id) { return PARI::getParameterName(id); }

    inline PARI::CParameterPtr make(
        PARI::PARAM_ID id, PARI::CVariant* value, PARI::CVariant* min = nullptr, PARI::CVariant* max = nullptr)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, value, min, max));
    }

    inline PARI::CParameterPtr makeFloat(PARI::PARAM_ID id, float value, float min, float max)
    {
        return make(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max));
    }

    inline PARI::CParameterPtr makeInt(PARI::PARAM_ID id, std::int32_t value, std::int32_t min, std::int32_t max)
    {
        return make(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max));
    }

    inline PARI::CParameterPtr makeBool(PARI::PARAM_ID id, bool value)
    {
        return make(id, new PARI::CVariant(value), new PARI::CVariant(false), new PARI::CVariant(true));
    }

    // A number in the parameter's own type.
    inline PARI::CVariant* numberLike(const PARI::CParameterPtr& parameter, double value)
    {
        const std::int32_t type = parameter->getValueType();
        if (type == PARI::BOOL || type == PARI::LONG || type == PARI::FLOAT)
            return PARI::CVariant::createFromNumber(static_cast<float>(value), type);
        return new PARI::CVariant(static_cast<float>(value));
    }

} // namespace patternvalues

} // namespace USP

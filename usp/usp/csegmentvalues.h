#pragma once

// Small helpers the segment's operations share: effective values, numbers
// in the type of a parameter's definition, new parameters with their
// limits, and the notifier's whole-tree position.

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "usp/usp/ioperand.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace USP::segment {

// No position: the whole tree.
inline constexpr std::int32_t kNoIndex = -1;
// The layer the notifier sets a control link's value in.
inline constexpr std::int32_t kTempLayer = 2;

// The effective value (Temp over User over Default), or 0.
inline double valueOf(const PARI::CParameterPtr& parameter)
{
    // A pattern file may hold a value of any type.
    const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
    double number = 0.0;
    return value != nullptr && value->readDouble(number) ? number : 0.0;
}

// The value of one layer alone; false when that layer holds none.
inline bool layerValue(const PARI::CParameterPtr& parameter, std::int32_t layer, double& out)
{
    if (!parameter || !parameter->hasLayerValue(layer))
        return false;
    const PARI::CVariant* value = parameter->getValue(layer, false);
    return value != nullptr && value->readDouble(out);
}

// The operand's value; false (and out untouched) when it gives none.
inline bool operandValue(const RcOperandPtr& operand, double& out)
{
    double value = 0.0;
    if (!operand || !operand->getValue(value))
        return false;
    out = value;
    return true;
}

// The link's parameter value when the parameter holds one.
inline bool linkValue(const RcOperandPtr& link, double& out)
{
    const PARI::CParameterPtr parameter = link ? link->getParameter() : PARI::CParameterPtr();
    if (!parameter.hasValue())
        return false;
    out = valueOf(parameter);
    return true;
}

// A number in the type of the id's definition (float when unknown).
inline PARI::CVariant* numberFor(PARI::PARAM_ID id, double value)
{
    const PARI::CParamInfo* info = PARI::getParamInfo(id);
    const std::int32_t type = info != nullptr ? info->type : PARI::FLOAT;
    if (type == PARI::BOOL || type == PARI::LONG || type == PARI::FLOAT)
        return PARI::CVariant::createFromNumber(static_cast<float>(value), type);
    return new PARI::CVariant(static_cast<float>(value));
}

// A new parameter given as (Default, minimum, maximum).
inline PARI::CParameterPtr newParameter(PARI::PARAM_ID id, double value, double min, double max)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, numberFor(id, value), numberFor(id, min), numberFor(id, max)));
}

// The static limit alone, whatever dynamic limit the parameter carries;
// false without one.
inline bool staticLimit(const PARI::CParameterPtr& parameter, bool maximum, double& out)
{
    if (!parameter)
        return false;
    const PARI::CParameterPtr copy(parameter->clone());
    copy->clearDynamicMinValue();
    copy->clearDynamicMaxValue();
    const PARI::CVariant* limit = maximum ? copy->getMaxValue() : copy->getMinValue();
    if (limit == nullptr || limit->isEmpty())
        return false;
    out = limit->getDouble();
    return true;
}

// A ratio of lengths as a whole count, truncated; lengths from a stored
// pattern may give any ratio, so it is held within the 32-bit range.
inline std::int32_t toCount(double value)
{
    if (!(value > -2147483648.0))
        return value < 0.0 ? INT32_MIN : 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

// Half away from zero, to the nearest multiple of step.
inline double roundTo(double value, double step) { return std::round(value / step) * step; }

} // namespace USP::segment

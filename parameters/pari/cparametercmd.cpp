#include "parameters/pari/cparametercmd.h"

#include <cmath>
#include <limits>

namespace PARI {

namespace {

    // Truncated toward zero and kept within the 32-bit range.
    std::int32_t truncated(double x)
    {
        if (std::isnan(x))
            return 0;
        if (x <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
            return std::numeric_limits<std::int32_t>::min();
        if (x >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(x);
    }

    float nearestFloat(double x)
    {
        if (x > static_cast<double>(std::numeric_limits<float>::max()))
            return std::numeric_limits<float>::max();
        if (x < -static_cast<double>(std::numeric_limits<float>::max()))
            return -std::numeric_limits<float>::max();
        return static_cast<float>(x);
    }

} // namespace

bool matchesValue(CParameter* parameter, const CVariant* requested)
{
    if (parameter == nullptr)
        return requested == nullptr;
    const CVariant* value = parameter->getValue(LAYER_TEMP, true);
    if (requested != nullptr)
        return value != nullptr && CVariant::equals(value, requested);
    return value == nullptr || value->isEmpty();
}

CParameterPtr makeParameter(PARAM_ID id, CVariant* value, CVariant* min, CVariant* max)
{
    return CParameterPtr(new CParameter(id, value, min, max));
}

bool isNumericType(std::int32_t type) { return type == BOOL || type == LONG || type == FLOAT; }

bool getNumber(const CVariant* value, double& number)
{
    if (value == nullptr || !isNumericType(value->getType()))
        return false;
    number = value->getDouble();
    return true;
}

CVariant* convertTruncating(double variable, std::int32_t type)
{
    switch (type) {
    case BOOL:
        return new CVariant(truncated(variable) != 0);
    case LONG:
        return new CVariant(truncated(variable));
    case FLOAT:
        return new CVariant(nearestFloat(variable));
    default:
        return nullptr;
    }
}

CVariant* convertRounding(double variable, std::int32_t type)
{
    const float x = nearestFloat(variable);
    switch (type) {
    case BOOL:
        return new CVariant(x != 0.0f);
    case LONG:
        return new CVariant(truncated(static_cast<double>(x)));
    case FLOAT:
        return new CVariant(x);
    default:
        return nullptr;
    }
}

} // namespace PARI

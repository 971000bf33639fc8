#pragma once

// The reads both adapter families share, over a parameter handle that may
// be none: the value is the Temp layer falling through to User and Default.

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace UICI {

namespace ParamReads {

    PARI::CVariant* value(const PARI::CParameterPtr& parameter);
    // The Default layer only.
    PARI::CVariant* defaultValue(const PARI::CParameterPtr& parameter);
    // A value that exists and is not empty.
    bool hasValue(const PARI::CParameterPtr& parameter);
    // Bool, integer or float.
    bool isNumeric(const PARI::CVariant* value);
    // The variant as float when numeric, else the fallback.
    float asFloat(const PARI::CVariant* value, float fallback);
    float getValue(const PARI::CParameterPtr& parameter);
    float getDefault(const PARI::CParameterPtr& parameter);
    bool hasMax(const PARI::CParameterPtr& parameter);
    bool hasMin(const PARI::CParameterPtr& parameter);
    // Value, default, maximum and minimum equal within 0.0001, all present.
    bool isActive(const PARI::CParameterPtr& parameter);
    // Value and default differ by 0.0001 or more.
    bool differsFromDefault(const PARI::CParameterPtr& parameter);
    bool isEnabled(const PARI::CParameterPtr& parameter, float max, float min);
    // Half away from zero to a multiple of step.
    double roundToStep(double x, double step);
    // x limited to max and min where the parameter has them.
    double clampToLimits(const PARI::CParameterPtr& parameter, double x, float max, float min);
    // The latest published bool of a sibling parameter, none without a value.
    std::optional<bool> latestBool(std::int32_t id);
    // The map's decision: the new parameter repeats the stored one in value,
    // default, maximum and minimum.
    bool repeats(const PARI::CParameterPtr& stored, const PARI::CParameterPtr& incoming);

    // One trailing "N" off the presser-foot names (217 and 350).
    std::string presserFootName(std::int32_t id, std::string text);
    // "%d" of a whole number, else "%.2f".
    std::string wholeOrHundredths(double value);
    // A fixed format of the texts (never a layout's).
    template <class... A> std::string printf(const char* format, A... args)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, args...);
        return buffer;
    }

} // namespace ParamReads

// The maximum override of SEW_SCALE_X, empty at start; the sewing
// sub-applications set it when they initialise.
void setScaleXMaxOverride(std::optional<float> maximum);
std::optional<float> getScaleXMaxOverride();

} // namespace UICI

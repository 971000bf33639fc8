/*
 * Answers the UI's questions about a parameter's value, default and limits from a handle that may
 * be null. The reads start at value or at the Default layer, and asFloat turns the variant into a
 * number or a fallback, so the predicates above them work on plain floats. Missing data thus ends
 * in a fallback or false rather than a failure. Separately, one process-wide scale maximum is kept
 * under a lock.
 */
#include "ui/uici/uiciparamreads.h"

#include "frame/bti/numerichelpers.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"

#include <cmath>
#include <mutex>

namespace UICI {

namespace {
    constexpr double kEpsilon = 0.0001;

    // An optional is a flag and a number; the lock keeps a reader from seeing one updated without
    // the other.
    std::mutex gOverrideLock;
    std::optional<float> gScaleXMaxOverride;

    // Strictly less, so a difference of exactly kEpsilon is not near, in line with the >= in
    // differsFromDefault.
    bool near(double a, double b) { return std::fabs(a - b) < kEpsilon; }
} // namespace

namespace ParamReads {

    PARI::CVariant* value(const PARI::CParameterPtr& parameter)
    {
        return parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
    }

    PARI::CVariant* defaultValue(const PARI::CParameterPtr& parameter)
    {
        return parameter ? parameter->getValue(PARI::LAYER_DEFAULT, false) : nullptr;
    }

    bool hasValue(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* v = value(parameter);
        return v != nullptr && !v->isEmpty();
    }

    bool isNumeric(const PARI::CVariant* value)
    {
        return value != nullptr && (value->isBool() || value->isInt() || value->isFloat());
    }

    float asFloat(const PARI::CVariant* value, float fallback)
    {
        // A value from outside may be of any type, NaN or infinite.
        float read = fallback;
        return value != nullptr && value->readFloat(read) ? read : fallback;
    }

    float getValue(const PARI::CParameterPtr& parameter) { return asFloat(value(parameter), 0.0f); }

    float getDefault(const PARI::CParameterPtr& parameter)
    {
        return asFloat(parameter ? parameter->getValue(PARI::LAYER_DEFAULT, true) : nullptr, 0.0f);
    }

    bool hasMax(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* max = parameter ? parameter->getMaxValue() : nullptr;
        return max != nullptr && !max->isEmpty();
    }

    bool hasMin(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* min = parameter ? parameter->getMinValue() : nullptr;
        return min != nullptr && !min->isEmpty();
    }

    bool isActive(const PARI::CParameterPtr& parameter)
    {
        // Also screens out a null handle, which the direct calls on parameter below depend on.
        if (!isNumeric(value(parameter)) || !hasMax(parameter) || !hasMin(parameter))
            return false;
        const double v = getValue(parameter);
        // All four at 1.0 give true; a maximum of 2.0 gives false. The fallbacks 1 and 0 cannot
        // both be near v, so two unreadable limits give false.
        return near(v, getDefault(parameter)) && near(v, asFloat(parameter->getMaxValue(), 1.0f))
            && near(v, asFloat(parameter->getMinValue(), 0.0f));
    }

    bool differsFromDefault(const PARI::CParameterPtr& parameter)
    {
        return std::fabs(static_cast<double>(getValue(parameter)) - getDefault(parameter)) >= kEpsilon;
    }

    bool isEnabled(const PARI::CParameterPtr& parameter, float max, float min)
    {
        if (!hasValue(parameter))
            return false;
        const float v = getValue(parameter);
        // False when both limits pin the value, as 5 with max 5 and min 5. The comparison is
        // exact, without kEpsilon.
        return !(v == max && v == min);
    }

    double roundToStep(double x, double step)
    {
        // Moves x half a step away from zero, then cuts. With step 1, 2.5 becomes 3.5 and gives 3,
        // and -2.5 gives -3. The step must be positive.
        const double shifted = x + (x < 0 ? -step / 2 : step / 2);
        return std::trunc(shifted / step) * step;
    }

    double clampToLimits(const PARI::CParameterPtr& parameter, double x, float max, float min)
    {
        // The parameter only tells whether a limit applies; the numbers come from the caller. The
        // minimum is applied last and wins over a smaller maximum: x 5, max 3, min 4 gives 4.
        if (hasMax(parameter) && x > max)
            x = max;
        if (hasMin(parameter) && x < min)
            x = min;
        return x;
    }

    std::optional<bool> latestBool(std::int32_t id)
    {
        bool flag = false;
        if (!PARI::getBoolParameterValue(static_cast<PARI::PARAM_ID>(id), flag))
            return std::nullopt;
        return flag;
    }

    bool repeats(const PARI::CParameterPtr& stored, const PARI::CParameterPtr& incoming)
    {
        // Even two null handles do not count as a repeat.
        if (!stored || !incoming)
            return false;
        return PARI::CVariant::equals(value(stored), value(incoming))
            && PARI::CVariant::equals(defaultValue(stored), defaultValue(incoming))
            && PARI::CVariant::equals(stored->getMaxValue(), incoming->getMaxValue())
            && PARI::CVariant::equals(stored->getMinValue(), incoming->getMinValue());
    }

    std::string presserFootName(std::int32_t id, std::string text)
    {
        // Takes one letter only: "NN" becomes "N".
        if ((id == 217 || id == 350) && !text.empty() && text.back() == 'N')
            text.pop_back();
        return text;
    }

    std::string wholeOrHundredths(double value)
    {
        std::int32_t whole = 0;
        // 3.0 gives "3" and 3.25 gives "3.25". A whole number that toInt32 refuses is printed with
        // two decimals.
        return value == std::trunc(value) && BTI::toInt32(value, whole) ? printf("%d", whole) : printf("%.2f", value);
    }

} // namespace ParamReads

void setScaleXMaxOverride(std::optional<float> maximum)
{
    std::lock_guard guard(gOverrideLock);
    gScaleXMaxOverride = maximum;
}

std::optional<float> getScaleXMaxOverride()
{
    std::lock_guard guard(gOverrideLock);
    return gScaleXMaxOverride;
}

} // namespace UICI

/*
 * Converts tensions into integer stepper positions and back, through three interchangeable
 * mappings. The three-point mapping computes its line coefficients in prepare() and its
 * conversions only evaluate them, so prepare() has to succeed first. The linear bend rereads its
 * calibrated steps on each conversion and may fall back to default values, sending change requests
 * on the way. The OM mapping works from configured limits and reads the adjustment parameter at
 * each conversion. The factory at the end creates a mapping from the class name in the stored
 * configuration.
 */
#include "thread/ttang1/ctension2stepper.h"

#include "frame/bti/numerichelpers.h"
#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/ttang1/ttang1attribute.h"
#include "thread/ttang1/ttang1trace.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace TTANG1 {

namespace {

    constexpr double kEpsilon = 1e-13;

    template <class T> void addOptional(SERI::ISerContext& sink, const char* name, T* field, T fallback)
    {
        SERI::CSimpleOptionalAttribute<T> attribute(name, field, fallback);
        sink.addSimpleAttribute(attribute);
    }

    // Beyond what a position holds: the nearest end.
    std::int32_t rounded(double v)
    {
        constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
        constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
        // Adding 0.5 before trunc gives the nearest integer for positive values, 210.5 becoming
        // 211, but -15 becomes trunc(-14.5) = -14. The clamp works on the double because casting a
        // value outside the 32-bit range is undefined.
        return static_cast<std::int32_t>(std::clamp(std::trunc(v + 0.5), kLowest, kHighest));
    }

    bool readInt(PARI::PARAM_ID id, double& value)
    {
        std::int32_t read = 0;
        // On failure value keeps what the caller put there.
        if (!PARI::getIntParameterValue(id, read))
            return false;
        value = read;
        return true;
    }

    bool nearlyEqual(double a, double b) { return std::fabs(a - b) < kEpsilon; }

} // namespace

void CTension2Stepper3Point::describe(SERI::ISerContext& sink)
{
    addMandatory(sink, "CalibrationTensionLow", &mTensionLow);
    addMandatory(sink, "CalibrationTensionHigh", &mTensionHigh);
    addMandatory(sink, "CalibrationTensionHighest", &mTensionHighest);
    addMandatory(sink, "CalibrationBreakPoint", &mBreakPoint);
    addMandatory(sink, "TensionHighFactorObsolete", &mHighFactor);
    addOptional(sink, "NormSlopeHigh", &mNormSlopeHigh);
    addOptional(sink, "FineAdjustmentTensionLow", &mFineLow, -1.0);
    addOptional(sink, "FineAdjustmentTensionHigh", &mFineHigh, -1.0);
    addOptional(sink, "FineAdjustmentTensionHighest", &mFineHighest, -1.0);
}

bool CTension2Stepper3Point::prepare()
{
    // All six values go into locals first, so a parameter that cannot be read leaves the lines of
    // the last successful call in place.
    double sl = 0.0, sh = 0.0, sx = 0.0, ol = 0.0, oh = 0.0, ox = 0.0;
    if (!readInt(PARI::SRC_TTA_LOWER_TENSION_STEPS, sl) || !readInt(PARI::SRC_TTA_HIGHER_TENSION_STEPS, sh)
        || !readInt(PARI::SRC_TTA_HIGHEST_TENSION_STEPS, sx) || !readInt(PARI::SRC_TTA_LOWER_TENSION_STEPS_OFFSET, ol)
        || !readInt(PARI::SRC_TTA_HIGHER_TENSION_STEPS_OFFSET, oh)
        || !readInt(PARI::SRC_TTA_HIGHEST_TENSION_STEPS_OFFSET, ox))
        return false;

    const double tl = mTensionLow, th = mTensionHigh, tx = mTensionHighest, tb = mBreakPoint, k = mHighFactor;
    // One body for the factory line (no offsets) and the service line.
    const auto fit = [&](double low, double high, double highest, double& a, double& b, double& c, double& d) {
        // With the break at or above the higher point, the lower and higher points both lie on the
        // lower line and fix a and b. The upper line then starts from the value reached at the
        // break.
        if (th <= tb) {
            a = (high - low) / (th - tl);
            b = low - a * tl;
            const double atBreak = a * tb + b;
            // The test looks at the factory sx for the service line too, so both lines follow the
            // same rule: with sx = 0 and an offset of 10 the upper slope is still k * a.
            c = sx != 0.0 ? (highest - atBreak) / (tx - tb) : k * a;
            d = atBreak - c * tb;
        } else {
            // Here the higher and highest points fix the upper line first. Tensions 20, 60, 90
            // with break 40 and steps 100, 400, 700 give c = 10 and d = -200, so 200 at the break,
            // then a = 100 / 20 = 5 and b = 0.
            c = (highest - high) / (tx - th);
            d = high - c * th;
            const double atBreak = c * tb + d;
            a = sx != 0.0 ? (atBreak - low) / (tb - tl) : c / k;
            b = atBreak - a * tb;
        }
    };
    fit(sl, sh, sx, mAF, mBF, mCF, mDF);
    fit(sl + ol, sh + oh, sx + ox, mAS, mBS, mCS, mDS);

    // A norm slope of 0 or less counts as unset and takes the service slope. A positive one is
    // only raised, and the raised value stays for later calls.
    if (mNormSlopeHigh <= 0.0) {
        mNormSlopeHigh = mCS;
    } else if (mCS > mNormSlopeHigh) {
        std::ostringstream text;
        text << "TTA Slope (" << mCS << ") from Calibration is higher than norm slope (" << mNormSlopeHigh << ")";
        getTraceArea().traceText(TCSI::eTraceWarning, text.str());
        mNormSlopeHigh = mCS;
    }
    return true;
}

void CTension2Stepper3Point::getCalibrationPoints(TCalibrationPoints& points)
{
    // The values are matched by position, so their order must follow TCalibrationPoints.
    points = { static_cast<float>(mTensionLow), static_cast<float>(mTensionHigh), static_cast<float>(mTensionHighest),
        static_cast<float>(mBreakPoint), static_cast<float>(mFineLow), static_cast<float>(mFineHigh),
        static_cast<float>(mFineHighest) };
}

bool CTension2Stepper3Point::tensionToSteps(double x, std::int32_t& steps)
{
    // The break itself belongs to the lower line. Until prepare() has succeeded the coefficients
    // are 0 and so is the result.
    steps = x <= mBreakPoint ? rounded(mAS * x + mBS) : rounded(mCS * x + mDS);
    return true;
}

bool CTension2Stepper3Point::tensionToFactorySteps(double x, std::int32_t& steps)
{
    steps = x <= mBreakPoint ? rounded(mAF * x + mBF) : rounded(mCF * x + mDF);
    return true;
}

bool CTension2Stepper3Point::offsetToSteps(double x, std::int32_t& steps)
{
    // An offset is a difference, so no intercept is added. The slope above the break applies
    // whatever the size of x.
    steps = rounded(mCS * x);
    return true;
}

bool CTension2Stepper3Point::offsetToNormSteps(double x, std::int32_t& steps)
{
    steps = rounded(mNormSlopeHigh * x);
    return true;
}

bool CTension2Stepper3Point::stepsToTension(std::int32_t steps, double& x)
{
    const double s = steps;
    // A flat line cannot be inverted, so its calibrated tension stands in for the division.
    const double lower = std::fabs(mAS) < kEpsilon ? mTensionLow : (s - mBS) / mAS;
    const double upper = std::fabs(mCS) < kEpsilon ? mTensionHigh : (s - mDS) / mCS;
    // With positive slopes and an upper line at least as steep, the smaller candidate is the right
    // one on both sides of the break. For slopes 5 and 10 meeting at 60 and 300 steps, 250 gives
    // 50 and 55, so 50; 350 gives 70 and 65, so 65.
    x = std::min(lower, upper);
    return true;
}

void CTension2StepperLinearBend::describe(SERI::ISerContext& sink)
{
    addMandatory(sink, "CalibrationTensionLow", &mTensionLow);
    addMandatory(sink, "CalibrationTensionHigh", &mTensionHigh);
    addMandatory(sink, "TensionTurningPoint", &mTurningPoint);
    addMandatory(sink, "TensionHighFactor", &mHighFactor);
}

bool CTension2StepperLinearBend::prepare()
{
    bool done = false;
    if (!PARI::getBoolParameterValue(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, done))
        return false;
    double sl = 0.0, sh = 0.0;
    if (!readInt(PARI::SRC_TTA_LOWER_TENSION_STEPS, sl) || !readInt(PARI::SRC_TTA_HIGHER_TENSION_STEPS, sh))
        return false;
    // Stored only after both reads succeeded, so the pair never mixes an old and a new value.
    mStepsLow = sl;
    mStepsHigh = sh;
    return true;
}

void CTension2StepperLinearBend::resetToFactory()
{
    bool done = false;
    if (!PARI::getBoolParameterValue(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, done))
        return;
    // Requests go out only while the flag reads true; once it reads false, later calls just
    // refresh the local fields.
    if (done)
        sendBool(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, false);
    const auto factory = [&](PARI::PARAM_ID id, double& steps) {
        const PARI::CParameterPtr latest = PARI::getParameter(id);
        if (latest.isNull())
            return;
        // The layers are cleared on a clone, which leaves the parameter that was looked up
        // unchanged.
        const PARI::CParameterPtr copy(latest->clone());
        copy->clearLayer(PARI::LAYER_USER);
        copy->clearLayer(PARI::LAYER_TEMP);
        const PARI::CVariant* value = copy->getValue(PARI::LAYER_DEFAULT, false);
        if (value == nullptr || !value->isNumeric())
            return;
        // The field is set at once, so the running conversion can use the default without waiting
        // for the request to take effect.
        steps = value->getInt();
        if (done)
            sendInt(id, value->getInt());
    };
    factory(PARI::SRC_TTA_LOWER_TENSION_STEPS, mStepsLow);
    factory(PARI::SRC_TTA_HIGHER_TENSION_STEPS, mStepsHigh);
    if (done)
        CMsgPARSaveParameterSettingsSender::send();
}

void CTension2StepperLinearBend::update()
{
    if (!prepare() || nearlyEqual(mStepsHigh, mStepsLow))
        resetToFactory();
    // No slope can be formed from a single tension; the previous one stays, which is 0 at the
    // start.
    if (nearlyEqual(mTensionHigh, mTensionLow))
        return;
    const double d = mStepsHigh - mStepsLow;
    // A unit above the turning point counts mHighFactor times. For tensions 0 to 100, turn 60,
    // factor 1.5 and 240 steps, the divisor is 40 * 1.5 + 60 = 120 and the slope 2.
    if (mTensionHigh > mTurningPoint)
        mSlope = d / ((mTensionHigh - mTurningPoint) * mHighFactor + (mTurningPoint - mTensionLow));
    else if (mTurningPoint < mTensionLow)
        mSlope = d / (mHighFactor * (mTensionHigh - mTensionLow));
    else
        mSlope = d / (mTensionHigh - mTensionLow);
}

bool CTension2StepperLinearBend::intercepts()
{
    update();
    mLowerIntercept = mStepsLow - mTensionLow * mSlope;
    // Written as a negation so that a NaN slope is refused as well.
    if (!(mSlope > 0.0))
        return false;
    mTurningSteps = mTurningPoint * mSlope + mLowerIntercept;
    // Chosen so that both parts give mTurningSteps at the turn. With slope 2, factor 1.5, turn 60
    // and lower intercept 0 that is 120 steps, and the upper intercept is 120 - 180 = -60.
    mUpperIntercept = mTurningSteps - mHighFactor * mSlope * mTurningPoint;
    return true;
}

bool CTension2StepperLinearBend::tensionToSteps(double x, std::int32_t& steps)
{
    if (!intercepts())
        return false;
    steps = x > mTurningPoint ? rounded(mHighFactor * mSlope * x + mUpperIntercept)
                              : rounded(mSlope * x + mLowerIntercept);
    return true;
}

bool CTension2StepperLinearBend::offsetToSteps(double x, std::int32_t& steps)
{
    // Only the slope is needed here, so this skips intercepts() and its check for a positive
    // slope.
    update();
    steps = rounded(mHighFactor * mSlope * x);
    return true;
}

bool CTension2StepperLinearBend::stepsToTension(std::int32_t steps, double& x)
{
    if (!intercepts())
        return false;
    const double s = steps;
    // The part is chosen by steps, since the tension is not known yet; mTurningSteps comes from
    // the intercepts() call above.
    x = s > mTurningSteps ? (s - mUpperIntercept) / (mHighFactor * mSlope) : (s - mLowerIntercept) / mSlope;
    return true;
}

void CTension2StepperOM::describe(SERI::ISerContext& sink)
{
    addMandatory(sink, "TensionMin", &mTensionMin);
    addMandatory(sink, "TensionMax", &mTensionMax);
    addMandatory(sink, "StepMin", &mStepMin);
    addMandatory(sink, "StepMax", &mStepMax);
}

bool CTension2StepperOM::raw(double x, std::int32_t& steps) const
{
    // x comes in tenths of the configured tension unit and is limited before scaling.
    const double t = std::max(mTensionMin, std::min(mTensionMax, x / 10.0));
    // t itself, not t - TensionMin: the configured lines start at 0.
    const std::int32_t v = rounded((mStepMax - mStepMin) * t / (mTensionMax - mTensionMin)) + mStepMin;
    // The min and max pairs let the step limits be configured in falling order too.
    steps = std::clamp(v, std::min(mStepMin, mStepMax), std::max(mStepMin, mStepMax));
    return true;
}

bool CTension2StepperOM::offsetToSteps(double x, std::int32_t& steps)
{
    // The adjustment is not added, as an offset is a difference, but the call still fails while
    // the parameter cannot be read.
    std::int32_t adjustment = 0;
    if (!PARI::getIntParameterValue(PARI::ZEL_THREAD_TENSION_ADJUSTMENT, adjustment))
        return false;
    return raw(x, steps);
}

bool CTension2StepperOM::tensionToSteps(double x, std::int32_t& steps)
{
    std::int32_t adjustment = 0;
    if (!PARI::getIntParameterValue(PARI::ZEL_THREAD_TENSION_ADJUSTMENT, adjustment))
        return false;
    raw(x, steps);
    // An adjustment from outside may lie at the end of the 32-bit range.
    steps = BTI::addSaturated(steps, adjustment);
    return true;
}

bool CTension2StepperOM::stepsToTension(std::int32_t steps, double& x)
{
    std::int32_t adjustment = 0;
    if (!PARI::getIntParameterValue(PARI::ZEL_THREAD_TENSION_ADJUSTMENT, adjustment))
        return false;
    // The subtraction is done in double, so an adjustment at the end of the 32-bit range cannot
    // overflow before the clamp.
    const double v = std::clamp<double>(
        static_cast<double>(steps) - adjustment, std::min(mStepMin, mStepMax), std::max(mStepMin, mStepMax));
    // The result is in the configured tension unit, not in the tenths that raw() takes.
    const double t = (mTensionMax - mTensionMin) * (v - mStepMin) / (mStepMax - mStepMin);
    x = std::clamp(t, std::min(mTensionMin, mTensionMax), std::max(mTensionMin, mTensionMax));
    return true;
}

CTension2StepperFactory& CTension2StepperFactory::getInstance()
{
    static CTension2StepperFactory factory;
    return factory;
}

SERI::IComplexType* CTension2StepperFactory::create(const char* className)
{
    // The caller receives a new object and owns it; a null name yields nullptr like an unknown
    // one.
    if (className != nullptr) {
        if (std::strcmp(className, CTension2StepperLinearBend::kClassName) == 0)
            return new CTension2StepperLinearBend();
        if (std::strcmp(className, CTension2StepperOM::kClassName) == 0)
            return new CTension2StepperOM();
        if (std::strcmp(className, CTension2Stepper3Point::kClassName) == 0)
            return new CTension2Stepper3Point();
    }
    // The name comes from the stored configuration: a format error, which
    // fails the read, not a program fault.
    return nullptr;
}

} // namespace TTANG1

// The pattern's scale in X and Y and its offset in X: the ranges the
// machine and the sewable range allow, the machine parameters that mirror
// the pattern's own, the scaler operands and the mirror.

#include "usp/usp/cpattern.h"

#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/cconditionaloperation.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/ccontrollink.h"
#include "usp/usp/clinkingoperation.h"
#include "usp/usp/cproductoperation.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/iparameternotifier.h"
#include "usp/usp/patternvalues.h"

#include <algorithm>
#include <cmath>

namespace USP {

using namespace patternvalues;

namespace {

    constexpr const char* kSource = "usp/cpattern";

    // -1 while the link is true, +1 otherwise.
    RcOperandPtr signOf(const RcOperandPtr& link)
    {
        return RcOperandPtr(new CConditionalOperation(RcOperandPtr(new CLinkingOperation(link)),
            RcOperandPtr(new CConstantOperation(-1.0)), RcOperandPtr(new CConstantOperation(1.0))));
    }

    RcOperandPtr product(const RcOperandPtr& a, const RcOperandPtr& b)
    {
        return RcOperandPtr(new CProductOperation(a, b));
    }

    // A layer other than Temp and User is written as Default, so callers should pass just these
    // three.
    void setLayer(const PARI::CParameterPtr& parameter, std::int32_t layer, PARI::CVariant* value)
    {
        if (layer == PARI::LAYER_TEMP)
            parameter->setTempValue(value);
        else if (layer == PARI::LAYER_USER)
            parameter->setUserValue(value);
        else
            parameter->setDefaultValue(value);
    }

    // The layer's own value, or null.
    const PARI::CVariant* layerOf(const PARI::CParameterPtr& parameter, std::int32_t layer)
    {
        // The layer is tested first, so an unset one gives null and the copying loops skip it.
        return parameter->hasLayerValue(layer) ? parameter->getValue(layer, false) : nullptr;
    }

} // namespace

// Each axis is tested twice: the range from getScaleRangeX or getScaleRangeY must not be empty,
// and neither may its overlap with 0 to 100. A range of 120 to 150 passes the first test and fails
// the second, as the lower limit 120 exceeds 100. The X limit is already applied when a Y test
// fails.
bool CPattern::checkScaleRanges()
{
    std::string info;
    getElementInfo(info);
    IErrorManager* errors = getErrorManager();
    // Returns false even without an error manager, so a missing one hides the message but not the
    // failure.
    const auto fail = [&](USPI::EError code, const char* text) {
        if (errors != nullptr)
            errors->doError(code, (text + info).c_str());
        return false;
    };
    double min = 0.0, max = 100.0;
    getScaleRangeX(min, max);
    if (min > max)
        return fail(USPI::eErrorActuatorScaleRestrictionX, "ScaleMinActionsX > ScaleMaxActionsX   ");
    double lo = std::max(0.0, min), hi = std::min(100.0, max);
    if (lo > hi)
        return fail(USPI::eErrorFatalScaleRestrictionX, "ScaleMin > ScaleMax   ");
    PARI::CParameterPtr scale = getStateOutputParameter(PARI::SEW_PATTERN_SCALE_X);
    // The state output's parameter is limited if there is one, otherwise the pattern's own
    // property.
    limitParameterRange(lo, hi, scale ? scale : getProperty(PARI::SEW_PATTERN_SCALE_X));
    if (hasReferenceX())
        return true;
    // Set back to the full range so that the X limits do not carry over into the Y test.
    min = 0.0;
    max = 100.0;
    getScaleRangeY(min, max);
    if (min > max)
        return fail(USPI::eErrorActuatorScaleRestrictionY, "ScaleMinActionsY > ScaleMaxActionsY   ");
    lo = std::max(0.0, min);
    hi = std::min(100.0, max);
    if (lo > hi)
        return fail(USPI::eErrorFatalScaleRestrictionY, "ScaleMin > ScaleMax   ");
    scale = getStateOutputParameter(PARI::SEW_PATTERN_SCALE_Y);
    limitParameterRange(lo, hi, scale ? scale : getProperty(PARI::SEW_PATTERN_SCALE_Y));
    return true;
}

// Sets the range on the linked machine parameter and on a clone; the clone goes to the notifier.
// The linked parameter therefore has its limits even when there is no notifier.
void CPattern::offerMachineRange(PARI::PARAM_ID id, double lo, double hi)
{
    // The link step made the machine scale link before the range.
    const PARI::CParameterPtr machine = getControlLinkParameter(id);
    if (!machine) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    const PARI::CParameterPtr clone(machine->clone());
    for (const PARI::CParameterPtr& p : { clone, machine }) {
        p->setDynamicMinValue(new PARI::CVariant(static_cast<float>(lo)));
        // The small margin keeps a value at the upper limit inside the range after its conversion
        // to float: 1.0 is offered as 1.001.
        p->setDynamicMaxValue(new PARI::CVariant(static_cast<float>(hi + 0.001)));
    }
    if (IParameterNotifier* notifier = getParameterNotifier())
        notifier->setControlLinkRange(clone.get(), true, false, -1, -1, -1, false);
}

// Works out the X scale as a fraction of the machine width. Machine range -4.5 to 4.5, sewable
// width 6, pattern width 5 and own limits 0.5 to 2 give fractions 2.5 / 9 = 0.278 to 6 / 9 =
// 0.667. Times the factor 9 / 5 = 1.8, the pattern's own scale may run from 0.5 to 1.2. Returns
// false when a range is missing or negative, and true with nothing done for a pattern that needs
// no X scale.
bool CPattern::computeScaleRangeX()
{
    if (!isCombinationMode() && !hasReferenceX())
        return true;
    double mLo = 0.0, mHi = 0.0, sLo = 0.0, sHi = 0.0;
    if (!getMachineRangeX(mLo, mHi) || !getSewableRange(sLo, sHi))
        return false;
    const double machW = roundTo(mHi - mLo, 0.001);
    const double sewW = roundTo(sHi - sLo, 0.001);
    if (machW < 0.0 || sewW < 0.0)
        return false;
    double width = static_cast<double>(getExtentFigure2()) - static_cast<double>(getExtentFigure0());
    // The initial width, where the pattern has one, takes the place of the width measured from the
    // extent figures.
    valueOf(getProperty(PARI::SEW_PATTERN_INITIAL_WIDTH), width);
    width = roundTo(width, 0.001);
    double minS = 0.0, maxS = 1000.0, low = 0.0;
    const PARI::CParameterPtr scale = getStateOutputParameter(PARI::SEW_PATTERN_SCALE_X);
    if (scale.hasValue()) {
        if (limitOf(scale->getMinValue(), minS)) {
            minS = roundTo(minS, 0.001);
            low = width * minS;
        }
        if (limitOf(scale->getMaxValue(), maxS))
            maxS = roundTo(maxS, 0.001);
    }
    double g = minS;
    double e = maxS;
    // Only with two usable widths can the limits become fractions of the machine width. Otherwise
    // the scale's own limits go on and are cut to 0 to 1 below.
    if (std::fabs(sewW) > 0.001 && std::fabs(machW) > 0.001) {
        // A fixed scale keeps the whole sewable width as its lower limit.
        g = std::fabs(minS - maxS) >= 1e-5 ? std::min(sewW, low) : sewW;
        e = sewW / machW;
        g = g / machW;
    }
    g = std::max(g, 0.0);
    e = std::min(e, 1.0);
    double lo = std::min(e, g);
    double rMin = 0.0, rMax = 0.0;
    // The restriction is a width, so it is divided by the machine width before it narrows the
    // range: 1.8 to 4.5 on a width of 9 allows 0.2 to 0.5.
    if (calculateParameterLimits(rMin, rMax, getStateOutputParameter(PARI::SEW_SCALE_X_RESTRICTION)) && machW > 0.0) {
        rMin /= machW;
        rMax /= machW;
        lo = std::max(lo, rMin);
        if (rMax < e)
            e = rMax;
    }
    double extrema = width;
    valueOf(getProperty(PARI::SEW_PATTERN_EXTREMA_X), extrema);
    // The pattern scale that corresponds to a machine scale of 1. copyScalesToMachine and
    // writeBackScales divide by it and onScaleXChanged multiplies by it, so it has to be worked
    // out before they run.
    mScaleFactorX = extrema > 0.0 ? machW / extrema : 1.0;
    if (scale.hasValue()) {
        scale->setDynamicMinValue(new PARI::CVariant(static_cast<float>(mScaleFactorX * lo)));
        scale->setDynamicMaxValue(new PARI::CVariant(static_cast<float>(mScaleFactorX * e)));
    }
    offerMachineRange(PARI::SEW_SCALE_X, lo, e);
    return true;
}

// Works out the Y factor and the machine's Y range, for combination mode only. Without the extrema
// property the height cancels out and the factor is the largest own scale: height 20 and maximum 3
// give 60 / 20 = 3, so machine scale 1 stands for pattern scale 3.
bool CPattern::computeScaleRangeY()
{
    if (!isCombinationMode())
        return true;
    double mMin = 0.0, mMax = 1.0;
    getScaleMeasureY(mMin, mMax);
    double height = getBoundingRect().height();
    double minS = 0.0, maxS = 10.0;
    const PARI::CParameterPtr own = getProperty(PARI::SEW_PATTERN_SCALE_Y);
    if (own.hasValue()) {
        limitOf(own->getMaxValue(), maxS);
        limitOf(own->getMinValue(), minS);
    }
    double maxH = maxS * height;
    double f = 1.0;
    double extremaY = 0.0;
    // With this property the stored extremum replaces the bounding height and the top of the
    // machine range replaces the scaled height. The ratio of the stored extremum to the one found
    // in the coordinates also divides both limits.
    if (valueOf(getProperty(PARI::SEW_PATTERN_EXTREMA_Y), extremaY)) {
        double yLo = 0.0, yHi = 0.0;
        getMachineRangeY(yLo, yHi);
        const std::int32_t index = getParent() != nullptr ? getParent()->getChildIndex(this) : -1;
        double a = -100.0, b = 100.0, c = -0.1, d = 0.1;
        findCoordinateExtremaY(a, b, c, d, index, -1);
        const double ext = std::max(std::fabs(b), std::fabs(d));
        if (ext > 0.0)
            f = extremaY / ext;
        height = extremaY;
        maxH = yHi;
    }
    height = roundTo(height, 0.001);
    maxH = roundTo(maxH, 0.001);
    double e = height > 0.0 ? maxH / height : 1.0;
    if (e <= 0.0)
        e = 1.0;
    mScaleFactorY = e;
    if (f <= 0.0)
        f = 1.0;
    double lo = roundTo(minS / e / f, 0.001);
    double hi = roundTo(maxS / e / f, 0.001);
    // The lower limit from the own scale gives way to the ratio of the two measures: 2 and 20 give
    // 0.1.
    if (std::fabs(mMax) > 0.0)
        lo = mMin / mMax;
    double rMin = 0.0, rMax = 0.0;
    // The restriction is divided by the upper measure to make it a scale, and can only narrow the
    // range.
    if (calculateParameterLimits(rMin, rMax, getProperty(PARI::SEW_SCALE_Y_RESTRICTION)) && mMax > 0.0) {
        lo = std::max(lo, rMin / mMax);
        hi = std::min(hi, rMax / mMax);
    }
    // If the limits cross, the range shrinks to the single value of the upper one.
    if (hi < lo)
        lo = hi;
    offerMachineRange(PARI::SEW_SCALE_Y, lo, hi);
    return true;
}

void CPattern::linkScaleOutputs()
{
    const bool combination = isCombinationMode();
    // A pattern without the property still answers with a link of no
    // parameter.
    const auto output = [this](PARI::PARAM_ID id) {
        const PARI::CParameterPtr own = getProperty(id);
        addStateOutput(id, own ? linkOn(own, false) : RcOperandPtr(new CControlLink()));
    };
    // The X scale is also needed by a pattern with an X reference; the other outputs exist in
    // combination mode only.
    if (combination || hasReferenceX())
        output(PARI::SEW_PATTERN_SCALE_X);
    if (!combination)
        return;
    output(PARI::SEW_PATTERN_SCALE_Y);
    output(PARI::SEW_PATTERN_OFFSET_X);
    linkStateOutput(PARI::SEW_SCALE_X_RESTRICTION);
    linkStateOutput(PARI::SEW_SCALE_Y_RESTRICTION);
}

void CPattern::linkMachineTransform()
{
    const bool combination = isCombinationMode();
    if (!combination && !hasReferenceX())
        return;
    // An exempt pattern keeps its scale and offset on the zero parameters.
    if (!mTransformExempt)
        controlLinkOf(makeFloat(PARI::SEW_SCALE_X, 1.0F, 0.1F, 1.0F), true);
    if (!combination)
        return;
    if (!mTransformExempt) {
        controlLinkOf(makeFloat(PARI::SEW_SCALE_Y, 1.0F, 0.0F, 1.0F), true);
        controlLinkOf(makeFloat(PARI::SEW_OFFSET_X, 0.0F, -1.0F, 1.0F), true);
    }
    double type = 0.0;
    // Type 44 gets none of the four offset change links below.
    if (valueOf(getProperty(PARI::SEW_PATTERN_TYPE), type) && type == 44.0)
        return;
    for (PARI::PARAM_ID id : { PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
             PARI::SEW_CHANGE_PATTERN_OFFSET_Y, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y }) {
        const PARI::CParameterPtr own = getProperty(id);
        // A pattern without the property gets a new integer starting at 0, so the link is there
        // either way.
        controlLinkOf(own ? own : makeInt(id, 0, -1000000, 1000000));
    }
}

// Multiplies the scale output by a sign for each mirror link and by the zoom, leaving out links
// that do not exist. Two active mirrors cancel out: 0.8 * -1 * -1 stays 0.8, while one gives -0.8.
void CPattern::buildScalerX()
{
    RcOperandPtr scaler(new CLinkingOperation(getStateOutput(PARI::SEW_PATTERN_SCALE_X)));
    if (const RcOperandPtr mirror = findControlLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL))
        scaler = product(scaler, signOf(mirror));
    if (const RcOperandPtr mirror = getControlLink(PARI::SEW_PATTERN_MIRROR_HORIZONTAL))
        scaler = product(scaler, signOf(mirror));
    if (const RcOperandPtr zoom = getControlLink(PARI::SEW_ZOOM_X))
        scaler = product(scaler, zoom);
    setScalerX(scaler);
}

void CPattern::buildScalerY()
{
    const RcOperandPtr output = getStateOutput(PARI::SEW_PATTERN_SCALE_Y);
    // Outside combination mode linkScaleOutputs makes no Y output, and the scaler starts from a
    // constant 1 instead.
    RcOperandPtr scaler
        = output ? RcOperandPtr(new CLinkingOperation(output)) : RcOperandPtr(new CConstantOperation(1.0));
    const auto reverse = [&](PARI::PARAM_ID id, PARI::PARAM_ID lock) {
        // The lock is tested while the scaler is built, so a change of permission shows only after
        // it is built again. Temporary and permanent reverse together cancel out.
        if (const RcOperandPtr link = findControlLink(id); link && isReverseYAllowed(lock))
            scaler = product(scaler, signOf(link));
    };
    reverse(PARI::SEW_TEMPORARY_REVERSE_Y, PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED);
    reverse(PARI::SEW_PERMANENT_REVERSE_Y, PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED);
    setScalerY(scaler);
}

// Divides the pattern's scales by the factors from the range calculation, layer by layer: an own X
// scale of 0.9 with factor 1.8 becomes 0.5. Layers that the pattern has not set are skipped and
// keep their machine value.
void CPattern::copyScalesToMachine()
{
    if (!isCombinationMode() && !hasReferenceX())
        return;
    const auto copy = [this](PARI::PARAM_ID machineId, PARI::PARAM_ID ownId, double factor,
                          std::initializer_list<std::int32_t> layers) {
        const PARI::CParameterPtr machine = getControlLinkParameter(machineId);
        const PARI::CParameterPtr own = getProperty(ownId);
        // A missing own property is reported, while a missing machine link or a zero factor just
        // ends the copy.
        if (!own) {
            TCSI::assertFailed(kSource, __LINE__);
            return;
        }
        if (!machine || factor == 0.0)
            return;
        for (std::int32_t layer : layers) {
            if (const PARI::CVariant* value = layerOf(own, layer))
                setLayer(machine, layer, new PARI::CVariant(static_cast<float>(value->getDouble() / factor)));
        }
    };
    copy(PARI::SEW_SCALE_X, PARI::SEW_PATTERN_SCALE_X, mScaleFactorX,
        { PARI::LAYER_TEMP, PARI::LAYER_USER, PARI::LAYER_DEFAULT });
    // A pattern with an X reference has only its X scale copied.
    if (!hasReferenceX())
        copy(PARI::SEW_SCALE_Y, PARI::SEW_PATTERN_SCALE_Y, mScaleFactorY,
            { PARI::LAYER_DEFAULT, PARI::LAYER_USER, PARI::LAYER_TEMP });
}

// The offset is copied without a factor, as both parameters use the same measure. Each value is
// cloned, so the machine parameter gets a variant of its own.
void CPattern::copyOffsetToMachine()
{
    const PARI::CParameterPtr own = getProperty(PARI::SEW_PATTERN_OFFSET_X);
    const PARI::CParameterPtr machine = getControlLinkParameter(PARI::SEW_OFFSET_X);
    if (!own || !machine)
        return;
    for (std::int32_t layer : { PARI::LAYER_TEMP, PARI::LAYER_USER, PARI::LAYER_DEFAULT }) {
        if (const PARI::CVariant* value = layerOf(own, layer))
            setLayer(machine, layer, value->clone());
    }
}

// Puts the effective output scales back on the machine links, in the Temp layer only: an output of
// 1.2 with factor 1.8 gives 0.667. A zero factor is skipped to avoid the division.
bool CPattern::writeBackScales()
{
    if (!isCombinationMode())
        return true;
    const auto back = [this](PARI::PARAM_ID machineId, PARI::PARAM_ID outputId, double factor) {
        const PARI::CParameterPtr machine = getControlLinkParameter(machineId);
        const PARI::CParameterPtr output = getStateOutputParameter(outputId);
        if (machine && output && factor != 0.0)
            machine->setTempFloat(static_cast<float>(valueOr(output, 0.0) / factor));
    };
    back(PARI::SEW_SCALE_X, PARI::SEW_PATTERN_SCALE_X, mScaleFactorX);
    back(PARI::SEW_SCALE_Y, PARI::SEW_PATTERN_SCALE_Y, mScaleFactorY);
    return true;
}

namespace {

    // Whether a value needs writing: a Temp value is there, or the
    // effective one differs by 0.001 or more.
    bool differs(const PARI::CParameterPtr& parameter, double value)
    {
        return parameter->hasLayerValue(PARI::LAYER_TEMP) || std::fabs(valueOr(parameter, 0.0) - value) >= 0.001;
    }

} // namespace

// The reverse of the copy to the machine: a machine scale of 0.5 with factor 1.8 becomes a pattern
// scale of 0.9. The output is changed through a clone and the notifier, the own property directly.
// An unchanged value is not written again unless a Temp value is present.
void CPattern::onScaleXChanged()
{
    const double v = valueOr(getControlLinkParameter(PARI::SEW_SCALE_X), 0.0) * mScaleFactorX;
    if (const PARI::CParameterPtr output = getStateOutputParameter(PARI::SEW_PATTERN_SCALE_X);
        output && differs(output, v)) {
        const PARI::CParameterPtr clone(output->clone());
        clone->setTempFloat(static_cast<float>(v));
        if (IParameterNotifier* notifier = getParameterNotifier())
            notifier->setStateOutputValue(clone.get(), false, true, -1, -1, -1);
    }
    if (const PARI::CParameterPtr own = getProperty(PARI::SEW_PATTERN_SCALE_X); own && differs(own, v))
        own->setTempValue(numberLike(own, v));
}

void CPattern::onScaleYChanged()
{
    double v = valueOr(getControlLinkParameter(PARI::SEW_SCALE_Y), 0.0) * mScaleFactorY;
    if (const PARI::CParameterPtr output = getStateOutputParameter(PARI::SEW_PATTERN_SCALE_Y);
        output && differs(output, v)) {
        const PARI::CParameterPtr clone(output->clone());
        clone->setTempFloat(static_cast<float>(v));
        if (IParameterNotifier* notifier = getParameterNotifier())
            notifier->setStateOutputValue(clone.get(), false, true, -1, -1, -1);
    }
    // Rounded only after the output is handled, so the output gets the full value and just the own
    // property the rounded one: 0.123456 is stored as 0.1235.
    v = roundTo(v, 0.0001);
    if (const PARI::CParameterPtr own = getProperty(PARI::SEW_PATTERN_SCALE_Y); own && differs(own, v))
        own->setTempValue(numberLike(own, v));
}

// Mirroring the segments also moves the pattern to the other side, so the offset changes sign:
// 0.25 becomes -0.25. Own property and machine link get the same Temp value to stay in step.
// Without an offset value only the segments are mirrored.
void CPattern::mirrorHorizontally()
{
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        if (AElement* segment = segmentAt(i, __LINE__))
            segment->mirrorHorizontally();
    }
    const PARI::CParameterPtr offset = getProperty(PARI::SEW_PATTERN_OFFSET_X);
    double value = 0.0;
    if (!valueOf(offset, value))
        return;
    const float negated = -static_cast<float>(value);
    offset->setTempFloat(negated);
    if (const PARI::CParameterPtr machine = getControlLinkParameter(PARI::SEW_OFFSET_X))
        machine->setTempFloat(negated);
}

// Gives the position of the box within the free machine width, from -1 at the left edge over 0 in
// the middle to 1 at the right, for a machine range centred on 0. Width 9 with a box from -2 to 3
// gives 2.5 * 2 / 4 - 1 = 0.25. An empty box, or one exactly as wide as the machine, has no usable
// free width and gives 0, which also avoids dividing by zero.
double CPattern::getOffsetFraction(double machineWidth, double maximumX, double minimumX)
{
    const double width = maximumX - minimumX;
    if (maximumX > minimumX && machineWidth != width)
        return (minimumX + machineWidth * 0.5) * 2.0 / (machineWidth - width) - 1.0;
    return 0.0;
}

double CPattern::getDefaultOffsetX()
{
    double lo = -10000.0, hi = 10000.0;
    if (!getMachineRangeX(lo, hi)) {
        // Without a machine range a width of 9 centred on 0 is assumed. Only the width goes into
        // the fraction, not the position of the range.
        lo = -4.5;
        hi = 4.5;
    }
    const CExtent box = getBoundingRect();
    return getOffsetFraction(hi - lo, box.getRight(), box.getLeft());
}

} // namespace USP

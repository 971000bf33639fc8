// The segment's extents and scaling: the extent operands, the scalers, the
// scale ranges it publishes, the coupling of its scale and offset with the
// machine's, the measured-length figures, tapering and reversal.

#include "usp/usp/csegment.h"

#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/caction.h"
#include "usp/usp/cconditionaloperation.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/clinkingoperation.h"
#include "usp/usp/cproductoperation.h"
#include "usp/usp/csegmentvalues.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/iparameternotifier.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace USP {

using namespace segment;

namespace {

    // The source tag passed with the line number to the assertions below.
    constexpr const char* kSource = "csegment";

    // Null for an empty pointer as well as for an element of another type. reverseActions() uses
    // this to give up before it has changed anything.
    CAction* actionOf(const RcElementPtr& element) { return dynamic_cast<CAction*>(element.get()); }

    RcOperandPtr constant(double value) { return RcOperandPtr(new CConstantOperation(value)); }

    // Both operands are moved into the product, so a caller can pass its running scaler and assign
    // the result back to it, building a chain factor by factor.
    RcOperandPtr product(RcOperandPtr a, RcOperandPtr b)
    {
        return RcOperandPtr(new CProductOperation(std::move(a), std::move(b)));
    }

    // -1 while the link's parameter is true, else 1.
    RcOperandPtr mirrorOf(RcOperandPtr link)
    {
        return RcOperandPtr(new CConditionalOperation(std::move(link), constant(-1.0), constant(1.0)));
    }

    // Any layer other than Temp and User ends up in the Default layer. The value is made for the
    // parameter's own id, so one helper serves scales and offsets alike.
    void setLayer(const PARI::CParameterPtr& parameter, std::int32_t layer, double value)
    {
        PARI::CVariant* number = numberFor(parameter->getId(), value);
        if (layer == PARI::LAYER_TEMP)
            parameter->setTempValue(number);
        else if (layer == PARI::LAYER_USER)
            parameter->setUserValue(number);
        else
            parameter->setDefaultValue(number);
    }

    // Sets only the dynamic limits. The static ones stay as they were, and the range calculations
    // read those through staticLimit() as their fixed starting point.
    void setDynamicLimits(const PARI::CParameterPtr& parameter, double min, double max)
    {
        parameter->setDynamicMinValue(numberFor(parameter->getId(), min));
        parameter->setDynamicMaxValue(numberFor(parameter->getId(), max));
    }

    // The buffer is bounded: snprintf cuts a very long number off at 63 characters and still
    // terminates it.
    std::string number(const char* format, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

} // namespace

// Null when there is no parent or when the parent is not an AAdvancedElement. Callers must handle
// that; determineScaleRangeX(), for instance, then works with a pattern width of 0.
AAdvancedElement* CSegment::getPattern() const { return dynamic_cast<AAdvancedElement*>(getParent()); }

// The ratio between the two scales in use: the segment's scale is this factor times the machine's
// scale. With a factor of 1.5, a segment scale of 1.2 corresponds to a machine scale of 0.8. It is
// worked out in determineScaleRangeX().
double CSegment::getScaleFactorX() const { return mScaleFactorX; }

double CSegment::getScaleFactorY() const { return mScaleFactorY; }

// --- extents -----------------------------------------------------------------

bool CSegment::getWidth(double& out) { return operandValue(mWidth, out); }

// A step of 0 or less switches the rounding off. The rounding also runs when the inner call
// failed, so the result, not the value, tells whether the scale was applied.
bool CSegment::getScaledExtendY(double& out, double step)
{
    const bool result = getScaledExtendY(out);
    if (step > 0.0)
        out = roundTo(out, step);
    return result;
}

bool CSegment::getScaledExtendY(double& out)
{
    // The distance is signed and is stored before the scale is known. If the scaler cannot be
    // evaluated, the caller gets false together with the unscaled distance.
    out = static_cast<double>(getEndPoint().getY()) - static_cast<double>(getStartPoint().getY());
    // The segment's own scaler wins; the pattern's is used only when the segment has none.
    RcOperandPtr scaler = getScalerY();
    if (!scaler) {
        if (const AAdvancedElement* pattern = getPattern())
            scaler = pattern->getScalerY();
    }
    double v = 1.0;
    if (!operandValue(scaler, v))
        return false;
    out *= v;
    return true;
}

bool CSegment::hasSidewayMotion() const
{
    const AElement* pattern = getParent();
    return pattern != nullptr && pattern->hasSidewayMotion();
}

// Builds operands rather than numbers, so width and length follow later changes of the scale. The
// products hold on to the scalers present at this moment, so buildScalerX() and buildScalerY()
// have to run first.
bool CSegment::processExtentOperands()
{
    if (isCombinationMode())
        return true;
    // A referenced extent is taken over as it is, without this segment's own X scaler. Otherwise
    // the width is the designed extent, the difference of two extent figures, times the scaler.
    if (hasReferencedExtent())
        mWidth = mWorkingRefExtX;
    else
        mWidth = product(
            getScalerX(), constant(static_cast<double>(getExtentFigure2()) - static_cast<double>(getExtentFigure0())));
    // A measured length takes precedence over the designed height. The link is created by
    // linkLmsParameters(), which therefore has to run before this.
    if (RcOperandPtr measured = getControlLink(PARI::SEW_LMS_CURRENT_LENGTH))
        setSegmentLengthOperand(std::move(measured));
    else
        setSegmentLengthOperand(product(getScalerY(), constant(getBoundingRect().height())));
    if (const RcOperandPtr scaler = getScalerY()) {
        // Uses the end point's Y and not the bounding height, so the value keeps its sign for a
        // segment that runs backwards. computeLmsRepeatCount() divides by it.
        mLengthScale = product(scaler, constant(getEndPoint().getY()));
    } else {
        traceText(TCSI::eTraceError, "CSegment::processExtentOperands()  !!! we need ScalerY here !!!");
        TCSI::assertFailed(kSource, __LINE__);
    }
    return true;
}

bool CSegment::releaseExtentOperands()
{
    setSegmentLengthOperand(RcOperandPtr());
    mWidth.reset();
    return true;
}

// --- scale properties and links ----------------------------------------------

bool CSegment::addDefaultScaleProperties()
{
    // The distortions are linked before the combination mode check because they are needed in both
    // modes. A distortion that is not present gets no link.
    for (PARI::PARAM_ID id : { PARI::SEW_DISTORTION_X, PARI::SEW_DISTORTION_Y }) {
        if (const PARI::CParameterPtr distortion = getProperty(id))
            addControlLink(id, linkOn(distortion, false));
    }
    if (isCombinationMode())
        return true;
    std::string info;
    getElementInfo(info);
    // Adds the property and also reports a warning that names the parameter and the element, so a
    // default never slips in silently while an error manager is present.
    const auto addDefault = [&](PARI::PARAM_ID id, double value, double min, double max) {
        addPropertyParameter(newParameter(id, value, min, max).get());
        if (IErrorManager* errors = getErrorManager())
            errors->doWarning(USPI::eWarningDefaultAdded, id, info.c_str());
    };
    // A segment that takes its X from a reference gets no offset or scale of its own. For the
    // others, an existing property, own or referenced, is left untouched.
    if (!hasReferenceX()) {
        if (!hasPropertyOrRefProperty(PARI::SEW_SEGMENT_OFFSET_X)) {
            AElement* pattern = getParent();
            addDefault(PARI::SEW_SEGMENT_OFFSET_X, pattern != nullptr ? pattern->getDefaultOffsetX() : 0.0, -1.0, 1.0);
        }
        if (!hasPropertyOrRefProperty(PARI::SEW_SEGMENT_SCALE_X))
            addDefault(PARI::SEW_SEGMENT_SCALE_X, 1.0, 0.0, 100.0);
    }
    // A dynamic feed range takes the place of a Y scale, so the default is added only when neither
    // is there.
    if (!hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE) && !hasPropertyOrRefProperty(PARI::SEW_SEGMENT_SCALE_Y))
        addDefault(PARI::SEW_SEGMENT_SCALE_Y, 1.0, 0.0, 100.0);
    return true;
}

bool CSegment::linkScaleParameters()
{
    // Linked in combination mode too, unlike the scales below. It starts at 0 and may go negative,
    // for sewing backwards.
    addControlLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH,
        linkOn(newParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 0.0, -10000.0, 10000.0), false));
    if (isCombinationMode())
        return true;
    if (!hasReferenceX()) {
        addControlLink(PARI::SEW_OFFSET_X, linkOn(newParameter(PARI::SEW_OFFSET_X, 0.0, -1.0, 1.0), false));
        addControlLink(PARI::SEW_SCALE_X, linkOn(newParameter(PARI::SEW_SCALE_X, 1.0, 0.0, 1.0), false));
        // The X scale is the only link created here that the segment also observes.
        observe(getControlLink(PARI::SEW_SCALE_X));
    }
    const bool dynamicFeed = hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE);
    // With a dynamic feed range the Y scale is pinned: minimum and maximum are both 0.5, so no
    // other value fits. Otherwise it starts at 1 and may go down to 0.
    addControlLink(PARI::SEW_SCALE_Y,
        linkOn(dynamicFeed ? newParameter(PARI::SEW_SCALE_Y, 0.5, 0.5, 0.5)
                           : newParameter(PARI::SEW_SCALE_Y, 1.0, 0.0, 1.0),
            false));
    return true;
}

// Publishes the outputs that buildScalerX(), buildScalerY() and the range calculations look up, so
// it has to run before them. An output missing at that point is treated as "no scale" and not as
// an error.
bool CSegment::publishScaleOutputs()
{
    if (isCombinationMode())
        return true;
    if (!hasReferenceX()) {
        linkStateOutput(PARI::SEW_SEGMENT_OFFSET_X, true);
        linkStateOutput(PARI::SEW_SEGMENT_SCALE_X, true);
    }
    // Without this output buildScalerY() falls back to a constant 1 and determineScaleRangeY()
    // returns at once, which is what a dynamic feed range needs.
    if (!hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
        linkStateOutput(PARI::SEW_SEGMENT_SCALE_Y, true);
    // The restrictions are published even for a referenced X and for a dynamic feed range.
    linkStateOutput(PARI::SEW_SCALE_X_RESTRICTION);
    linkStateOutput(PARI::SEW_SCALE_Y_RESTRICTION);
    return true;
}

bool CSegment::linkLmsParameters()
{
    const PARI::CParameterPtr measured = getProperty(PARI::SEW_LMS_CURRENT_LENGTH);
    if (!measured)
        return true;
    if (measured.hasValue()) {
        // Until a real measurement arrives, the Temp layer holds the scaled design length, while
        // the Default is 0. Reading the effective value therefore gives a plausible length from
        // the start.
        measured->setDefaultValue(numberFor(PARI::SEW_LMS_CURRENT_LENGTH, 0.0));
        double extent = 0.0;
        getScaledExtendY(extent);
        measured->setTempValue(numberFor(PARI::SEW_LMS_CURRENT_LENGTH, extent));
    }
    addControlLink(
        PARI::SEW_LMS_CORRECTION, linkOn(newParameter(PARI::SEW_LMS_CORRECTION, 0.0, -1000.0, 1000.0), false));
    // The link sits on the property itself and not on a copy, so a value written through either is
    // seen by both.
    addControlLink(PARI::SEW_LMS_CURRENT_LENGTH, linkOn(measured, false));
    observe(getControlLink(PARI::SEW_LMS_CURRENT_LENGTH));
    // With a dynamic feed range the segment also has to hear about changes of the length control
    // mode.
    if (hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
        observe(findControlLink(PARI::SEW_LENGTH_CONTROL_MODE));
    return true;
}

bool CSegment::buildScalerX()
{
    // Without a published scale the segment keeps its designed width.
    const RcOperandPtr scale = getStateOutput(PARI::SEW_SEGMENT_SCALE_X);
    RcOperandPtr scaler = scale ? RcOperandPtr(new CLinkingOperation(scale)) : constant(1.0);
    // Mirroring can be switched on at the segment, the pattern and the combination, and each
    // existing link adds its own factor of -1 or 1. Two active mirrors cancel out: -1 * -1 = 1.
    for (const RcOperandPtr& mirror :
        { getControlLink(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL), findControlLink(PARI::SEW_PATTERN_MIRROR_HORIZONTAL),
            findControlLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL) }) {
        if (mirror)
            scaler = product(scaler, mirrorOf(mirror));
    }
    setScalerX(std::move(scaler));
    return true;
}

// Combines the published Y scale with the temporary and the permanent reverse. If both are active,
// the factors multiply to 1 and the segment runs forwards again.
bool CSegment::buildScalerY()
{
    const RcOperandPtr scale = getStateOutput(PARI::SEW_SEGMENT_SCALE_Y);
    RcOperandPtr scaler = scale ? RcOperandPtr(new CLinkingOperation(scale)) : constant(1.0);
    const struct {
        PARI::PARAM_ID reverse;
        PARI::PARAM_ID lock;
    } reversals[] = { { PARI::SEW_TEMPORARY_REVERSE_Y, PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED },
        { PARI::SEW_PERMANENT_REVERSE_Y, PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED } };
    for (const auto& reversal : reversals) {
        // The reverse link is evaluated each time the scaler is read, but its lock is checked only
        // here. A lock that changes later takes effect only when the scaler is built again.
        if (RcOperandPtr link = findControlLink(reversal.reverse); link && isReverseYAllowed(reversal.lock))
            scaler = product(scaler, mirrorOf(std::move(link)));
    }
    setScalerY(std::move(scaler));
    return true;
}

// --- scale ranges --------------------------------------------------------------

bool CSegment::determineScaleRangeX()
{
    if (isCombinationMode() || hasReferenceX())
        return true;
    double mMin = -10000.0;
    double mMax = 10000.0;
    double sMin = -10000.0;
    double sMax = 10000.0;
    // A reversed range has been reported by its look-up; its negative width
    // is reported below with the figure.
    getMachineRangeX(mMin, mMax);
    getSewableRange(sMin, sMax);
    double machineWidth = mMax - mMin;
    double sewableWidth = sMax - sMin;
    // Reports the negative width together with the element, in the form "Reason: MachineRange =
    // -1.500", and returns false so that the caller can pass the failure straight on.
    const auto constellation = [this](const char* reason, double width) {
        std::string info;
        getElementInfo(info);
        const std::string text = std::string(reason) + number("%3.3f", width) + "\r\n" + info;
        if (IErrorManager* errors = getErrorManager())
            errors->doError(USPI::eErrorConstellationRangeX, text.c_str());
        return false;
    };
    if (machineWidth < 0.0)
        return constellation("Reason: MachineRange = ", machineWidth);
    if (sewableWidth < 0.0)
        return constellation("Reason: SewableRange = ", sewableWidth);

    const AAdvancedElement* pattern = getPattern();
    double patternWidth = pattern != nullptr
        ? static_cast<double>(pattern->getExtentFigure2()) - static_cast<double>(pattern->getExtentFigure0())
        : 0.0;
    // Decided on the unrounded widths. When both the sewable and the pattern width are below 0.02
    // there is nothing to scale, and the published range is fixed at 1 further down.
    const bool degenerate = std::fabs(sewableWidth) < 0.02 && std::fabs(patternWidth) < 0.02;
    patternWidth = roundTo(patternWidth, 0.001);
    sewableWidth = roundTo(sewableWidth, 0.001);
    machineWidth = roundTo(machineWidth, 0.001);

    double lo = 0.0;
    double hi = 1000.0;
    double target = 0.0;
    const PARI::CParameterPtr segmentScale = getPropertyOrReference(PARI::SEW_SEGMENT_SCALE_X);
    if (segmentScale.hasValue()) {
        // The static limits: the dynamic ones are this range's own result
        // and would narrow it again at every preparation.
        if (staticLimit(segmentScale, false, lo))
            lo = roundTo(lo, 0.001);
        if (staticLimit(segmentScale, true, hi))
            hi = roundTo(hi, 0.001);
        // From here on the limits are widths: the narrowest the segment may become, and the
        // sewable width capped at the widest its own scale allows.
        target = patternWidth * lo;
        sewableWidth = std::min(sewableWidth, patternWidth * hi);
    }
    double minScale = 0.0;
    double maxScale = 0.0;
    // A machine without width leaves no scale to divide by.
    if (std::fabs(sewableWidth) > 0.001 && machineWidth > 0.001) {
        minScale = target / machineWidth;
        maxScale = std::max(target, sewableWidth) / machineWidth;
    }
    // Rounding comes first and clamping second, so rounding cannot push a limit outside 0 to 1.
    minScale = std::max({ roundTo(minScale, 0.001), 0.0, lo });
    maxScale = std::min({ roundTo(maxScale, 0.001), 1.0, hi });
    if (const RcOperandPtr restriction = getStateOutput(PARI::SEW_SCALE_X_RESTRICTION)) {
        // The restriction is a width between 0 and the machine width and is turned into a fraction
        // before it narrows the range. An upper bound of 4.5 on a machine width of 9 caps the
        // scale at 0.5.
        double a = 0.0;
        double b = machineWidth;
        if (calculateParameterLimits(a, b, restriction->getParameter()) && machineWidth > 0.0) {
            minScale = std::max(minScale, a / machineWidth);
            maxScale = std::min(maxScale, b / machineWidth);
        }
    }
    // An upper limit below the lower one wins: 0.5 to 0.3 becomes 0.3 to 0.3, so an inverted range
    // is never published.
    if (maxScale < minScale)
        minScale = maxScale;

    // SEW_PATTERN_EXTREMA_X replaces the pattern's own extent as the base of the factor. This
    // affects only the conversion to segment scales, not the machine fractions above.
    double referenceWidth = patternWidth;
    if (pattern != nullptr) {
        const PARI::CParameterPtr extrema = pattern->getProperty(PARI::SEW_PATTERN_EXTREMA_X);
        referenceWidth = extrema.hasValue()
            ? valueOf(extrema)
            : static_cast<double>(pattern->getExtentFigure2()) - static_cast<double>(pattern->getExtentFigure0());
    }
    // A pattern without width would divide by zero, so the factor falls back to 1 and both scales
    // are then the same.
    mScaleFactorX = referenceWidth > 0.0 ? machineWidth / referenceWidth : 1.0;

    const RcOperandPtr output = getStateOutput(PARI::SEW_SEGMENT_SCALE_X);
    const PARI::CParameterPtr published = output ? output->getParameter() : PARI::CParameterPtr();
    // A referenced scale belongs to another element, so its limits are not touched from here.
    if (!hasRefProperty(PARI::SEW_SEGMENT_SCALE_X) && published.hasValue()) {
        if (degenerate)
            setDynamicLimits(published, 1.0, 1.0);
        else
            setDynamicLimits(published, mScaleFactorX * minScale, mScaleFactorX * maxScale);
        const RcOperandPtr machine = getControlLink(PARI::SEW_SCALE_X);
        const PARI::CParameterPtr scale = machine ? machine->getParameter() : PARI::CParameterPtr();
        if (!scale) {
            TCSI::assertFailed(kSource, __LINE__);
            return true;
        }
        // The notifier receives a clone that already carries the new limits. The linked parameter
        // itself gets them only after the notification.
        const PARI::CParameterPtr changed(scale->clone());
        setDynamicLimits(changed, minScale, maxScale);
        if (IParameterNotifier* notifier = getParameterNotifier())
            notifier->setControlLinkRange(changed.get(), true, true, kNoIndex, kNoIndex, kNoIndex, false);
        setDynamicLimits(scale, minScale, maxScale);
    }
    return true;
}

// The Y counterpart of determineScaleRangeX(). It finds the factor between segment and machine
// scale from the largest Y reach, derives the machine's lower limit from the segment's static
// minimum, and then sets matching limits on both parameters. With hi = 5 and a reach of 10 the
// factor is 0.5, and a static minimum of 0.1 becomes a machine minimum of 0.1 / 0.5 = 0.2.
bool CSegment::determineScaleRangeY()
{
    const RcOperandPtr output = getStateOutput(PARI::SEW_SEGMENT_SCALE_Y);
    if (isCombinationMode() || !output || hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
        return true;
    double lo = 0.0;
    double hi = 1.0;
    getScaleMeasureY(lo, hi);
    double pmin = 0.0;
    const PARI::CParameterPtr scaleY = output->getParameter();
    staticLimit(scaleY, false, pmin);

    double e1 = 0.0;
    double e2 = 0.0;
    double e3 = 0.0;
    double e4 = 0.0;
    const AElement* parent = getParent();
    // The search is given this segment's index among its siblings, or 0 without a parent. The
    // larger magnitude of the last two figures is used, so reaching far backwards counts as much
    // as reaching forwards.
    findCoordinateExtremaY(e1, e2, e3, e4, -1, parent != nullptr ? parent->getChildIndex(this) : 0);
    const double extent = std::max(std::fabs(e3), std::fabs(e4));
    if (extent > 0.0) {
        const PARI::CParameterPtr extrema
            = parent != nullptr ? parent->getProperty(PARI::SEW_PATTERN_EXTREMA_Y) : PARI::CParameterPtr();
        // Extrema given by the pattern replace the reach that was found, and they also lift the
        // static minimum to 0. A value that is not positive cannot be divided by, so the factor is
        // then left as it was.
        if (extrema.hasValue()) {
            pmin = 0.0;
            if (valueOf(extrema) > 0.0)
                mScaleFactorY = hi / valueOf(extrema);
        } else {
            mScaleFactorY = hi / extent;
        }
    }
    // The pattern's resize is part of the factor, so it has to be applied before the limits are
    // derived from it.
    double resize = 1.0;
    if (linkValue(findControlLink(PARI::SEW_PATTERN_RESIZE_Y), resize))
        mScaleFactorY *= resize;

    // A factor of 0 would make the division meaningless, so the lower limit is then 0.
    double minScale = mScaleFactorY != 0.0 ? roundTo(pmin / mScaleFactorY, 0.001) : 0.0;
    double maxScale = 1.0;
    applyScaleLimits(lo, hi, minScale, maxScale, getProperty(PARI::SEW_SCALE_Y_RESTRICTION));
    if (scaleY)
        setDynamicLimits(scaleY, mScaleFactorY * minScale, mScaleFactorY * maxScale);

    const RcOperandPtr machine = getControlLink(PARI::SEW_SCALE_Y);
    const PARI::CParameterPtr scale = machine ? machine->getParameter() : PARI::CParameterPtr();
    if (!scale) {
        TCSI::assertFailed(kSource, __LINE__);
        return true;
    }
    const PARI::CParameterPtr changed(scale->clone());
    // The machine's upper limit gets 0.0001 on top, 1.0001 instead of 1 for example, while the
    // published limit above does not.
    setDynamicLimits(changed, minScale, maxScale + 0.0001);
    if (IParameterNotifier* notifier = getParameterNotifier())
        notifier->setControlLinkRange(changed.get(), true, true, kNoIndex, kNoIndex, kNoIndex, false);
    setDynamicLimits(scale, minScale, maxScale + 0.0001);
    return true;
}

// Checks the scale ranges and, where they are valid, narrows the segment's scales to them. An X
// failure ends the check at once, whereas a Y failure only sets the result.
bool CSegment::checkScaleTargets()
{
    if (isCombinationMode())
        return true;
    std::string info;
    getElementInfo(info);
    const auto fail = [&](USPI::EError code, const char* text) {
        if (IErrorManager* errors = getErrorManager())
            errors->doError(code, (std::string(text) + info).c_str());
        return false;
    };
    bool result = true;
    if (!hasReferenceX()) {
        double minX = 0.0;
        double maxX = 100.0;
        getScaleRangeX(minX, maxX);
        // Two different errors are told apart: here the range itself is inverted, and below it is
        // inverted only after the cut to 0 to 100. A range of 120 to 150 passes this test, becomes
        // 120 to 100 and fails the second one.
        if (minX > maxX)
            return fail(USPI::eErrorActuatorScaleRestrictionX, "ScaleMinActionsX > ScaleMaxActionsX   ");
        minX = std::max(minX, 0.0);
        maxX = std::min(maxX, 100.0);
        if (minX > maxX)
            return fail(USPI::eErrorFatalScaleRestrictionX, "ScaleMinTarget > ScaleMaxTarget   ");
        // The published output is preferred; the property serves only when nothing has been
        // published.
        const PARI::CParameterPtr published = getStateOutputParameter(PARI::SEW_SEGMENT_SCALE_X);
        limitParameterRange(static_cast<float>(minX), static_cast<float>(maxX),
            published ? published : getProperty(PARI::SEW_SEGMENT_SCALE_X));
    }
    // Without a published Y scale, as with a dynamic feed range, or with a referenced one there is
    // nothing of this segment's own to limit.
    if (getStateOutput(PARI::SEW_SEGMENT_SCALE_Y) && !hasRefProperty(PARI::SEW_SEGMENT_SCALE_Y)) {
        double minY = 0.0;
        double maxY = 100.0;
        getScaleRangeY(minY, maxY);
        if (minY > maxY) {
            result = fail(USPI::eErrorActuatorScaleRestrictionY, "ScaleMinActionsY > ScaleMaxActionsY   ");
        } else {
            minY = std::max(minY, 0.0);
            maxY = std::min(maxY, 100.0);
            if (minY > maxY)
                result = fail(USPI::eErrorFatalScaleRestrictionY, "ScaleMinTarget > ScaleMaxTarget   ");
            else
                limitParameterRange(minY, maxY, getStateOutputParameter(PARI::SEW_SEGMENT_SCALE_Y));
        }
    }
    return result;
}

// Takes one off the counter and returns true when that was the last sequence: 2 becomes 1 and
// gives false, 1 becomes 0 and gives true. The result is based on the value before the decrement.
// Without a counter the answer is false.
bool CSegment::countDownProgrammingSequences()
{
    const RcOperandPtr link = findControlLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
    const PARI::CParameterPtr sequences = link ? link->getParameter() : PARI::CParameterPtr();
    if (!sequences)
        return false;
    const double a = valueOf(sequences);
    sequences->setTempValue(numberFor(sequences->getId(), a - 1.0));
    // The value is written to the parameter directly, so the link has to be told afterwards.
    link->notify();
    return a <= 1.0;
}

// --- coupling with the machine's scale and offset ------------------------------

void CSegment::syncMachineScaleToSegment()
{
    if (isCombinationMode())
        return;
    if (!hasReferencedExtent()) {
        const PARI::CParameterPtr machine = getControlLinkParameter(PARI::SEW_SCALE_X);
        const PARI::CParameterPtr own = getPropertyOrReference(PARI::SEW_SEGMENT_SCALE_X);
        if (machine && own && mScaleFactorX != 0.0) {
            for (std::int32_t layer : { PARI::LAYER_TEMP, PARI::LAYER_USER, PARI::LAYER_DEFAULT }) {
                // Only layers that hold a value are copied, so a layer missing in the segment
                // leaves the machine's layer as it is instead of filling it with a made-up value.
                if (double v = 0.0; layerValue(own, layer, v))
                    setLayer(machine, layer, static_cast<float>(v / mScaleFactorX));
            }
        }
    }
    // Returns only after the X part, because these two cases concern the Y scale alone.
    if (hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE) || hasRefProperty(PARI::SEW_SEGMENT_SCALE_Y))
        return;
    const PARI::CParameterPtr machine = getControlLinkParameter(PARI::SEW_SCALE_Y);
    const PARI::CParameterPtr own = getProperty(PARI::SEW_SEGMENT_SCALE_Y);
    if (machine && own && mScaleFactorY != 0.0) {
        for (std::int32_t layer : { PARI::LAYER_DEFAULT, PARI::LAYER_USER, PARI::LAYER_TEMP }) {
            if (double v = 0.0; layerValue(own, layer, v))
                setLayer(machine, layer, static_cast<float>(v / mScaleFactorY));
        }
    }
}

// The offset is carried over one to one, without a factor, unlike the scales. Both parameters are
// expected to exist for a segment with its own extent, hence the assertion.
void CSegment::syncMachineOffsetToSegment()
{
    if (isCombinationMode() || hasReferencedExtent())
        return;
    const PARI::CParameterPtr own = getPropertyOrReference(PARI::SEW_SEGMENT_OFFSET_X);
    const PARI::CParameterPtr machine = getControlLinkParameter(PARI::SEW_OFFSET_X);
    if (!own || !machine) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    for (std::int32_t layer : { PARI::LAYER_TEMP, PARI::LAYER_USER, PARI::LAYER_DEFAULT }) {
        if (double v = 0.0; layerValue(own, layer, v))
            setLayer(machine, layer, static_cast<float>(v));
    }
}

// Works from the published outputs and writes only the machine's Temp layer, whereas
// syncMachineScaleToSegment() copies each layer from the properties. A referenced Y scale ends the
// whole call, X included.
void CSegment::syncSegmentScaleToMachine()
{
    if (isCombinationMode() || hasRefProperty(PARI::SEW_SEGMENT_SCALE_Y))
        return;
    const PARI::CParameterPtr scaleY = getStateOutputParameter(PARI::SEW_SEGMENT_SCALE_Y);
    const PARI::CParameterPtr machineY = getControlLinkParameter(PARI::SEW_SCALE_Y);
    if (scaleY.hasValue() && machineY && mScaleFactorY != 0.0)
        machineY->setTempValue(numberFor(PARI::SEW_SCALE_Y, static_cast<float>(valueOf(scaleY) / mScaleFactorY)));
    if (hasReferencedExtent())
        return;
    const PARI::CParameterPtr scaleX = getStateOutputParameter(PARI::SEW_SEGMENT_SCALE_X);
    const PARI::CParameterPtr machineX = getControlLinkParameter(PARI::SEW_SCALE_X);
    if (!scaleX.hasValue() || !machineX || mScaleFactorX == 0.0)
        return;
    const double w = valueOf(scaleX) / mScaleFactorX;
    // When the machine has no Temp value and already matches within 0.001, writing one would only
    // add a layer that repeats the current value. An existing Temp value is always updated.
    if (!machineX->hasLayerValue(PARI::LAYER_TEMP) && std::fabs(valueOf(machineX) - w) < 0.001)
        return;
    machineX->setTempValue(numberFor(PARI::SEW_SCALE_X, static_cast<float>(w)));
}

// Flips the effective offset into the Temp layer and gives the machine the same number, so the two
// stay in step. 0.3 becomes -0.3, and a second call turns it back. The User and Default layers are
// not touched.
void CSegment::negateOffsetX()
{
    const PARI::CParameterPtr offset = getPropertyOrReference(PARI::SEW_SEGMENT_OFFSET_X);
    if (!offset.hasValue())
        return;
    const auto negated = static_cast<float>(-valueOf(offset));
    offset->setTempValue(numberFor(offset->getId(), negated));
    if (const PARI::CParameterPtr machine = getControlLinkParameter(PARI::SEW_OFFSET_X))
        machine->setTempValue(numberFor(PARI::SEW_OFFSET_X, negated));
}

// Compares the element's index within its own parent with the segment index that the notifier
// reports. Without a notifier, a current position or a parent the answer is false.
bool CSegment::isCurrentSegment(const AElement* element)
{
    if (element == nullptr)
        return false;
    IParameterNotifier* notifier = getParameterNotifier();
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    if (notifier == nullptr || !notifier->getCurrentPosition(pattern, segment, action))
        return false;
    const AElement* owner = element->getParent();
    return owner != nullptr && owner->getChildIndex(element) == segment;
}

// --- measured length -------------------------------------------------------------

std::uint32_t CSegment::computeLmsRepeatCount(double& ratio)
{
    ratio = 0.0;
    std::uint32_t result = 1;
    const auto length = [this]() {
        double l = 0.0;
        // With a dynamic feed range the lowest feed stands for the length of one repeat; otherwise
        // it is the scaled end point held in mLengthScale.
        if (const PARI::CParameterPtr feed = getProperty(PARI::SEW_DYNAMIC_FEED_RANGE)) {
            if (const PARI::CVariant* min = feed->getMinValue(); min != nullptr && !min->isEmpty())
                l = min->getDouble();
        } else {
            operandValue(mLengthScale, l);
        }
        return l;
    };
    const auto count = [&ratio](double t, double l) -> std::uint32_t {
        // A repeat without length cannot be divided by. The count is then fixed at 4 and ratio
        // stays 0.
        if (std::fabs(l) <= 0.0)
            return 4;
        ratio = t / l;
        return static_cast<std::uint32_t>(toCount(std::fabs(t / l)));
    };
    if (hasProperty(PARI::SEW_LMS_CURRENT_LENGTH) && hasProperty(PARI::SEW_SEGMENT_CHANGE)) {
        const double l = length();
        double t = 0.0;
        if (linkValue(getStateOutput(PARI::SEW_LMS_LENGTH_TEMP), t)) {
            if (const PARI::CParameterPtr cutting = findProperty(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
                cutting.hasValue())
                t = valueOf(cutting);
        }
        result = count(t, l);
    }
    // A referenced Y extent overrides whatever the block above found, for ratio as well as for the
    // count. The pattern's cutting space length in turn overrides the extent.
    if (mWorkingRefExtY) {
        const double l = length();
        double t = 20.0;
        operandValue(mWorkingRefExtY, t);
        if (const PARI::CParameterPtr cutting = findProperty(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
            cutting.hasValue())
            t = valueOf(cutting);
        result = count(t, l);
    }
    return result;
}

// The two ways of closing the gap exclude each other: an active millimetre counter decides alone,
// and flag matters only to the length measurement.
bool CSegment::needsFillGapY(double& y, bool flag)
{
    return isMmCounterActive() ? fillGapYByMmCounter(y) : fillGapYByLms(y, flag);
}

bool CSegment::getSegmentFlag() const { return false; }

bool CSegment::fillGapYByLms(double& y, bool flag)
{
    if (flag)
        return false;
    double v = 0.0;
    // An operand that exists but cannot be read stops the filling, while a missing operand counts
    // as 0 and lets it go on.
    if (mLmsLength && !mLmsLength->getValue(v))
        return false;
    const PARI::CParameterPtr measured = getProperty(PARI::SEW_LMS_CURRENT_LENGTH);
    if (!measured || !isLengthMeasurementActive() || v > 0.1)
        return false;
    double reference = 0.0;
    if (!operandValue(mWorkingRefExtY, reference))
        return false;
    // Compares the referenced extent as the target with the length measured so far. The checks
    // above leave y untouched whenever there is nothing to compare.
    return computeFillGapY(y, false, reference, valueOf(measured));
}

// Shortens the step y so that it ends just past the target, and returns true if this was the last
// step. With a target of 10, a measured length of 9.9 and no correction, g is 9.8 and 0.2 remains;
// a y of 2 becomes 0.4. A y that still fits is left alone and gives false.
bool CSegment::computeFillGapY(double& y, bool flag, double refLength, double currentLength)
{
    if (flag)
        return false;
    double sy = 0.0;
    operandValue(getScalerY(), sy);
    // The sign of the scaled end point gives the sewing direction. The step and the margin take
    // the same sign, so the backward branch below mirrors the forward one.
    const double m = static_cast<double>(getEndPoint().getY()) * sy;
    const double step = m < 0.0 ? -0.2 : 0.2;
    const double half = m < 0.0 ? -0.1 : 0.1;
    double correction = 0.0;
    operandValue(getControlLink(PARI::SEW_LMS_CORRECTION), correction);
    if (std::fabs(refLength) < 1e-13)
        return false;
    const double g = currentLength + correction - half;
    bool result = false;
    if (m >= 0.0) {
        // The target has already been reached, so only the minimal step of 0.2 is left. The second
        // branch handles a step that would cross the target.
        if (g > refLength) {
            y = step;
            result = true;
        } else if (y > refLength - g) {
            y = refLength - g + step;
            result = true;
        }
    } else {
        if (g < refLength) {
            y = step;
            result = true;
        } else if (y < refLength - g) {
            y = refLength - g + step;
            result = true;
        }
    }
    // Runs whether or not y was shortened. The feed range limits the magnitude and the sign of y
    // is kept: with a range of 0.5 to 2.5, a y of 0.4 is raised to 0.5.
    const PARI::CParameterPtr feed = getControlLinkParameter(PARI::SEW_DYNAMIC_FEED_RANGE);
    if (feed.hasValue()) {
        const PARI::CVariant* min = feed->getMinValue();
        const PARI::CVariant* max = feed->getMaxValue();
        const double s = y < 0.0 ? -1.0 : 1.0;
        if (min != nullptr && !min->isEmpty() && std::fabs(min->getDouble()) > std::fabs(y))
            y = s * min->getDouble();
        if (max != nullptr && !max->isEmpty() && std::fabs(y) > std::fabs(max->getDouble()))
            y = s * max->getDouble();
    }
    return result;
}

bool CSegment::fillGapYByMmCounter(double& y)
{
    const AElement* pattern = getParent();
    const PARI::CParameterPtr active
        = pattern != nullptr ? pattern->getControlLinkParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE) : PARI::CParameterPtr();
    if (!active.hasValue() || valueOf(active) != 0.0)
        return false;
    double amount = 0.0;
    double accumulated = 0.0;
    linkValue(getControlLink(PARI::SEW_MM_COUNTER_AMOUNT), amount);
    linkValue(getControlLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH), accumulated);
    // d is what is still to be sewn. With 50 wanted, 48.5 sewn and a y of 2, d is 1.5 and y
    // becomes 1.51; the extra 0.01 carries the sum just past the wanted amount.
    const double d = amount - accumulated;
    if (y > d) {
        y = d + 0.01;
        return true;
    }
    return false;
}

// Returns false only when the segment has no measured length. True does not mean that something
// was changed, since another length control mode or a missing cutting space also gives true.
bool CSegment::adjustCuttingSpace()
{
    if (!hasProperty(PARI::SEW_LMS_CURRENT_LENGTH))
        return false;
    double mode = 0.0;
    if (!linkValue(findControlLink(PARI::SEW_LENGTH_CONTROL_MODE), mode) || mode != 5.0)
        return true;
    PARI::CParameterPtr cutting = findControlLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH)
        ? findControlLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH)->getParameter()
        : findProperty(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
    if (!cutting)
        return true;
    auto x = static_cast<float>(valueOf(cutting));
    // Takes 0.3 off the magnitude of a larger cutting space: 1.0 becomes 0.7, while 0.5 stays. The
    // negative side below works the same way with its own bound, so -1.0 becomes -0.7.
    if (x > 0.0F && x > 0.8F)
        x = x - 0.3F;
    // The bound is -0.2 itself, so that a cutting space of -0.2 stays.
    if (x < 0.0F && x < -0.2F)
        x = x + 0.3F;
    // The value is stored first, then announced, and the update runs last so that it works with
    // the new value.
    cutting->setTempValue(numberFor(cutting->getId(), x));
    if (IParameterNotifier* notifier = getParameterNotifier())
        notifier->setControlLinkValue(cutting.get(), true, true, kNoIndex, kNoIndex, kNoIndex, kTempLayer, false);
    runUpdate();
    return true;
}

// Turns the measured length into a new cutting space: the cutting space minus the referenced
// extent gives an offset, and the measured length is added to it. With a cutting space of 3, an
// extent of 20 and a measured length of 19.5 the offset is -17 and the result 2.5. Returns 0 and
// changes nothing if one of the three is missing.
float CSegment::safeMeasuredLength()
{
    float result = 0.0F;
    const PARI::CParameterPtr measured = getControlLinkParameter(PARI::SEW_LMS_CURRENT_LENGTH);
    // Only a Temp value counts as a measurement; a User or Default value alone is not enough.
    if (!measured.hasValue() || !measured->hasLayerValue(PARI::LAYER_TEMP))
        return result;
    const auto length = static_cast<float>(valueOf(measured));
    traceText(TCSI::eTraceInfo, "  CSegment::safeMeasuredLength()  LmsCurrentLength = " + number("%f", length));
    RcOperandPtr cuttingLink = findControlLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
    const PARI::CParameterPtr cutting
        = cuttingLink ? cuttingLink->getParameter() : findProperty(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
    if (!mWorkingRefExtY || !cutting.hasValue())
        return result;
    auto r = static_cast<float>(valueOf(cutting));
    double k = 0.0;
    operandValue(mWorkingRefExtY, k);
    traceText(TCSI::eTraceInfo, "  CSegment::safeMeasuredLength()  K = " + number("%f", k));
    r = r - static_cast<float>(k);
    // A segment that is not being sewn keeps the offset it had while it was.
    if (!isCurrentSegment(this))
        r = static_cast<float>(mStoredOffsetY);
    // Kept for the calls made after sewing has moved on to another segment. For a segment that is
    // not current, this just stores the same offset again.
    mStoredOffsetY = r;
    traceText(TCSI::eTraceInfo, "  CSegment::safeMeasuredLength()  offsetY = " + number("%f", r));
    r = r + length;
    traceText(TCSI::eTraceInfo, "  CSegment::safeMeasuredLength()  CuttingSpaceLength = " + number("%f", r));
    cutting->setTempValue(numberFor(cutting->getId(), r));
    if (IParameterNotifier* notifier = getParameterNotifier())
        notifier->setControlLinkValue(cutting.get(), true, true, kNoIndex, kNoIndex, kNoIndex, kTempLayer, true);
    result = r;
    return result;
}

// --- tapering ------------------------------------------------------------------

void CSegment::updateTaperingLength()
{
    const AElement* pattern = getParent();
    double angle = 0.0;
    // The segment's own angle takes precedence, and the pattern's is looked up only without one.
    // The centre line position follows the same rule independently, so the two can come from
    // different elements.
    const RcOperandPtr own = getControlLink(PARI::SEW_SEGMENT_TAPERING_ANGLE);
    const RcOperandPtr inherited
        = !own && pattern != nullptr ? pattern->getControlLink(PARI::SEW_PATTERN_TAPERING_ANGLE) : RcOperandPtr();
    // An angle close to 0 has a tangent close to 0 and would make the length grow without bound,
    // so the old length is kept.
    if (!linkValue(own ? own : inherited, angle) || std::fabs(angle) < 0.001)
        return;
    double width = 0.0;
    if (!getCurrentWidth(width))
        width = 0.0;
    const double u = width / std::tan(std::numbers::pi * std::fabs(angle) / 180.0);
    double position = 0.0;
    const RcOperandPtr ownPosition = getControlLink(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION);
    const RcOperandPtr patternPosition = !ownPosition && pattern != nullptr
        ? pattern->getControlLink(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION)
        : RcOperandPtr();
    if (linkValue(ownPosition ? ownPosition : patternPosition, position))
        position = std::fabs(position);
    if (const PARI::CParameterPtr length = getProperty(PARI::SEW_SEGMENT_LENGTH)) {
        const auto value = static_cast<float>(u / (2.0 - position));
        // Temp and Default get the same value, so the length does not jump back to an older one
        // when the Temp layer is dropped.
        length->setTempValue(numberFor(PARI::SEW_SEGMENT_LENGTH, value));
        length->setDefaultValue(numberFor(PARI::SEW_SEGMENT_LENGTH, value));
    }
}

// Acts only on a segment that has an angle link of its own with a value. One that inherits the
// pattern's angle is left unchanged, and its length is not recalculated.
void CSegment::setTaperingAngle(double angle)
{
    const PARI::CParameterPtr parameter = getControlLinkParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE);
    if (!parameter.hasValue())
        return;
    parameter->setTempValue(numberFor(parameter->getId(), static_cast<float>(angle)));
    updateTaperingLength();
}

void CSegment::setTaperingCenterLinePosition(double position)
{
    const PARI::CParameterPtr parameter = getControlLinkParameter(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION);
    if (!parameter.hasValue())
        return;
    // The position has to be stored before the update, which reads it back through the link.
    parameter->setTempValue(numberFor(parameter->getId(), static_cast<float>(position)));
    updateTaperingLength();
}

// Recalculates all segments of the pattern, since siblings may inherit the pattern's angle and
// position. Children that are not segments are skipped. The pattern itself is refreshed last, when
// the new lengths are in place.
void CSegment::refreshPatternTapering()
{
    AElement* pattern = getParent();
    if (pattern == nullptr) {
        updateTaperingLength();
        return;
    }
    for (std::int32_t i = 0; i < pattern->getChildCount(); ++i) {
        if (auto* segment = dynamic_cast<CSegment*>(pattern->getChildByNumber(i).get()))
            segment->updateTaperingLength();
    }
    pattern->refreshTapering();
}

// --- actions -----------------------------------------------------------------

void CSegment::saveActions()
{
    mBackupActions.clear();
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        if (const RcElementPtr action = getChildByNumber(i)) {
            const RcElementPtr copy = action->makeDeepCopy();
            mBackupActions.add(copy.get());
        }
    }
}

// Mirrors the relative moves in X and reverses their order. With more than two actions the last
// move is chosen so that the X sum becomes the negative of the old one. X moves of 0, 1, 2, 3 with
// offset 0 become 0, -2, -1, -3 without keepEnds and 0, -3, -2, -1 with it; both add up to -6.
void CSegment::reverseActions(double offsetX, bool keepEnds)
{
    const std::int32_t n = getChildCount();
    if (n < 2 || getParent() == nullptr)
        return;
    std::vector<RcElementPtr> old;
    std::vector<RcElementPtr> copies;
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        RcElementPtr action = getChildByNumber(i);
        // This loop changes nothing, so a child that is not an action ends the call with the
        // segment still intact.
        if (actionOf(action) == nullptr)
            return;
        sum += actionOf(action)->getX();
        // The copies keep the original property sets, which are still needed as sources after the
        // live actions have had theirs dropped.
        copies.push_back(action->makeDeepCopy());
        old.push_back(std::move(action));
    }
    // Read before any action is moved, because the placing below overwrites these values. At least
    // two actions are guaranteed here, so old[1] exists.
    const float c = actionOf(old.back())->getX();
    const float d = actionOf(old.back())->getY();
    const float e = actionOf(old[1])->getY();
    const auto place = [](CAction* action, double x, float y) {
        action->setX(static_cast<float>(x));
        action->setY(y);
        action->setFFX(0.0F);
    };
    std::vector<RcElementPtr> order;
    CAction* first = actionOf(old[0]);
    place(first, keepEnds ? offsetX : -offsetX, 0.0F);
    order.push_back(old[0]);
    if (n == 2) {
        place(actionOf(old[1]), -first->getX(), keepEnds ? e : d);
        order.push_back(old[1]);
    } else {
        std::int32_t stop = 1;
        if (keepEnds) {
            // With keepEnds the old second action takes over the mirrored move of the old last
            // one, and the last action later receives the second one's Y. The loop then has to
            // stop before index 1, or that action would be added twice.
            place(actionOf(old[1]), -(static_cast<double>(c) + offsetX), d);
            order.push_back(old[1]);
            stop = 2;
        }
        for (std::int32_t i = n - 2; i >= stop; --i) {
            CAction* action = actionOf(old[static_cast<std::size_t>(i)]);
            action->setX(-action->getX());
            action->setFFX(0.0F);
            order.push_back(old[static_cast<std::size_t>(i)]);
        }
        double sofar = 0.0;
        for (const RcElementPtr& placed : order)
            sofar += actionOf(placed)->getX();
        // sofar already includes the first action, so adding this move brings the total to exactly
        // -sum.
        place(actionOf(old.back()), -sofar - sum, keepEnds ? e : d);
        order.push_back(old.back());
    }
    // Checked before the children are cleared, so a mismatch cannot lose any of them.
    if (static_cast<std::int32_t>(order.size()) != n) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    // The actions survive the clearing because old and order still hold references to them.
    clearChildren();
    for (const RcElementPtr& action : order)
        addChild(action.get());
    // The properties follow the mirrored order; the first action keeps its own.
    for (std::int32_t j = 0; j <= n - 2; ++j) {
        AElement* target = order[static_cast<std::size_t>(n - 1 - j)].get();
        const PARI::CRwParamSet* source = copies[static_cast<std::size_t>(j)]->getPropertySet();
        target->dropPropertySet();
        if (source != nullptr)
            target->copyPropertySet(*source);
    }
}

} // namespace USP

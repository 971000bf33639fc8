/*
 * Geometry requests are checked, adjusted or spread over several patterns here before they reach
 * the sewing processor. The current values, ranges and per-pattern settings come from the
 * processor's control links, read through link, numeric and limits. Results go back through
 * handToProcessor for the combination or handForPattern for one pattern. The classes declare no
 * fields: the state they depend on lives in the controller and the processor and is read again on
 * each call. Operations that change the shape of the sewn stitches then reset or refresh the
 * stitch snapshot, after the new values have been handed over.
 */
#include "swc/swc/cinopgeometry.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/celementpositionrecord.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace SWC {

namespace {

    // May be null, so callers test the result before using it.
    USPI::IUniversalSewingProcessor* processor() { return CSWCHelper::getProcessor(); }

    // The processor's control link of the combination (pattern -1) or of a
    // pattern.
    PARI::CParameterPtr link(PARI::PARAM_ID id, std::int32_t pattern = -1)
    {
        USPI::IUniversalSewingProcessor* usp = processor();
        // Without a processor the result is a null parameter, the same case a caller has to handle
        // for a link that does not exist.
        return usp != nullptr ? usp->getControlLinkParameter(id, pattern, -1, -1) : PARI::CParameterPtr();
    }

    // On false the output keeps what the caller put there. makeSameSize relies on this: it presets
    // a resize of 1.0 and ignores the result.
    bool numeric(const PARI::CParameterPtr& parameter, double& value)
    {
        const PARI::CVariant* held = effectiveValue(parameter);
        if (held == nullptr || !held->isNumeric())
            return false;
        value = held->getDouble();
        return true;
    }

    // Writes both outputs or neither: a range with only one numeric end counts as no range.
    bool limits(const PARI::CParameterPtr& parameter, double& minimum, double& maximum)
    {
        if (parameter.isNull())
            return false;
        const PARI::CVariant* low = parameter->getMinValue();
        const PARI::CVariant* high = parameter->getMaxValue();
        if (low == nullptr || high == nullptr || !low->isNumeric() || !high->isNumeric())
            return false;
        minimum = low->getDouble();
        maximum = high->getDouble();
        return true;
    }

    // Gives -1 without a processor, so a loop from 0 up to the count runs zero times and needs no
    // check of its own.
    std::int32_t patternCount()
    {
        std::int32_t patterns = -1;
        std::int32_t segments = -1;
        std::int32_t actions = -1;
        if (USPI::IUniversalSewingProcessor* usp = processor())
            usp->getElementCounts(patterns, segments, actions);
        return patterns;
    }

    // Forced, for one pattern of the combination.
    void handForPattern(const PARI::CParameterPtr& parameter, std::int32_t pattern)
    {
        USPI::IUniversalSewingProcessor* usp = processor();
        if (usp == nullptr || parameter.isNull())
            return;
        // Only the pattern index is set; it is what directs the value to one pattern instead of
        // the whole combination.
        USPI::CElementPositionRecord position;
        position.mPatternIndex = pattern;
        usp->setControlLinkValue(parameter, &position, true, true, true, PARI::LAYER_TEMP);
    }

    // Works on a clone, so the link or request passed in keeps its value. The parameter must not
    // be null, since it is dereferenced unchecked; callers test the link first.
    PARI::CParameterPtr withTempFloat(const PARI::CParameterPtr& parameter, double value)
    {
        PARI::CParameterPtr copy(parameter->clone());
        copy->setTempFloat(static_cast<float>(value));
        return copy;
    }

    // A value is set as a whole: a step from outside is refused.
    void refuseIncrement(const char* operation, const PARI::CParameterPtr& parameter)
    {
        // The name is only looked up for a real parameter; a null one is traced as "none".
        const std::string name = parameter.isNull() ? "none" : PARI::getParameterName(parameter->getId());
        traceText(TCSI::eTraceError,
            std::string(operation) + "( " + name + " )  an increment is refused, a value is required");
    }

    // Null when the controller has no starter or one of another type, so callers test it before
    // restarting anything.
    CSwcCombinationStarter* starterOf(ISewingController& controller)
    {
        return dynamic_cast<CSwcCombinationStarter*>(controller.getItsCSwcCombinationStarter());
    }

} // namespace

// ---------------------------------------------------------------------------

void CInOpScaleXY::onParameterChanged(PARI::CParameterPtr parameter)
{
    if (parameter.isNull() || !isUsableRequest(parameter, "CInOpScaleXY::onParameterChanged"))
        return;
    // The limited value goes into a clone; the caller's parameter stays as requested.
    PARI::CParameterPtr copy(parameter->clone());
    const PARI::PARAM_ID id = parameter->getId();
    ISewingController& controller = getController();
    // Runs before the link's limits are read below, so a range changed by this call is the one the
    // request is limited to. The flag passed is true only while the main drive stands.
    if (CSWCHelper::isScalingRestrictionIgnored() && id == PARI::SEW_SCALE_X)
        controller.updateRestrictedRangeX(!controller.isMainDriveRunning());
    double requested = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    // Without a numeric request or a complete range the clone goes on with the requested value
    // unchanged.
    if (numeric(parameter, requested) && limits(link(id), minimum, maximum)) {
        // A value outside the range becomes the limit itself, unrounded; only a value inside is
        // rounded. With a range of 0.1 to 2.0, 2.5 gives 2.0, 0.05 gives 0.1 and 1.23456 gives
        // 1.2346.
        const double value = requested < minimum ? minimum
            : requested > maximum                ? maximum
                                                 : CSWCHelper::roundTo(requested, 0.0001);
        copy->setTempFloat(static_cast<float>(value));
    }
    if (id == PARI::SEW_SCALE_X)
        clearDistributorMarkWhenStopped();
    handToProcessor(copy);
}

void CInOpScaleXY::onParameterIncrement(PARI::CParameterPtr parameter)
{
    refuseIncrement("CInOpScaleXY::onParameterIncrement", parameter);
}

// ---------------------------------------------------------------------------

void CInOpCombinationScaleXY::onParameterChanged(PARI::CParameterPtr parameter)
{
    // Each pattern's scale is multiplied by e / f, the requested scale over the combination-wide
    // one, both in thousandths. The patterns therefore keep their proportions to each other.
    double x = 0.0;
    if (!isUsableRequest(parameter, "CInOpCombinationScaleXY::onParameterChanged") || !numeric(parameter, x)
        || processor() == nullptr)
        return;
    const PARI::PARAM_ID id = parameter->getId();
    const PARI::PARAM_ID patternScale = id == PARI::SEW_COMBINATION_SCALE_X ? PARI::SEW_SCALE_X : PARI::SEW_SCALE_Y;
    PARI::CParameterPtr range(new PARI::CParameter(patternScale, new PARI::CVariant(0.0F)));
    // Fills the parameter with the combination-wide scale and its limits; the 0.0 set above is
    // only a starting value.
    CSWCHelper::getCombinationScaleRange(range);
    double wide = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    // With less than 0.01 between the limits there is no room to scale: no pattern is touched and
    // the request is handed on as it came.
    if (numeric(range, wide) && limits(range, minimum, maximum) && maximum - minimum >= 0.01) {
        double e = x * 1000.0;
        // A request under 0.01 is treated as 0.011, which lifts it over the threshold below, so
        // the patterns shrink but never to zero.
        if (e < 10.0)
            e = 11.0;
        const double f = wide * 1000.0;
        // f is the divisor in the loop; demanding at least 9, a scale of 0.009, keeps it away from
        // zero.
        if (f >= 9.0 && e > 10.0) {
            const std::int32_t patterns = patternCount();
            for (std::int32_t i = 0; i < patterns; ++i) {
                // Read per pattern, because each keeps its own scale. A pattern without a numeric
                // one is skipped and the rest are still rescaled.
                const PARI::CParameterPtr own = link(patternScale, i);
                double value = 0.0;
                if (!numeric(own, value))
                    continue;
                // Rounds to steps of 10 thousandths, that is 0.01. A pattern at 0.5 with a request
                // of 1.5 and a combination scale of 1.0 gives 500 * 1500 / 1000 = 750, so 0.75.
                handForPattern(withTempFloat(own, CSWCHelper::roundTo(value * 1000.0 * e / f, 10.0) / 1000.0), i);
            }
        }
        // From here x is the combination-wide scale read before the loop, not the request: the
        // ratio is already in the patterns. In the example 1.0 is handed on, not 1.5.
        x = f / 1000.0;
        getController().resetStitchSnapShot();
    }
    handToProcessor(PARI::CParameterPtr(new PARI::CParameter(
        id, new PARI::CVariant(static_cast<float>(x)), new PARI::CVariant(0.0F), new PARI::CVariant(1.0F))));
}

// ---------------------------------------------------------------------------

void CInOpMakeSameXY::onParameterChanged(PARI::CParameterPtr parameter)
{
    // The request only has to be usable; its value is not read, so false triggers the same work as
    // true.
    if (!isUsableRequest(parameter, "CInOpMakeSameXY::onParameterChanged") || processor() == nullptr)
        return;
    if (parameter->getId() == PARI::SEW_MAKE_SAME_WIDTH) {
        // Width is matched by size only when there is sideway motion; otherwise the patterns get a
        // common scale. Length is matched by size in either case.
        if (getController().hasSidewayMotion(false))
            makeSameSize(PARI::SEW_PATTERN_OVERALL_WIDTH, PARI::SEW_PATTERN_EXTREMA_X, PARI::SEW_SCALE_X,
                PARI::SEW_PATTERN_RESIZE_X);
        else
            makeSameScale();
    } else {
        makeSameSize(PARI::SEW_PATTERN_OVERALL_LENGTH, PARI::SEW_PATTERN_EXTREMA_Y, PARI::SEW_SCALE_Y,
            PARI::SEW_PATTERN_RESIZE_Y);
    }
}

// Copies the combination-wide scale into each pattern that has a scale link. Patterns at 1.0 and
// 0.5 with a combination scale of 1.0 both end at 1.0.
void CInOpMakeSameXY::makeSameScale()
{
    PARI::CParameterPtr wide(new PARI::CParameter(PARI::SEW_SCALE_X, new PARI::CVariant(0.0F)));
    CSWCHelper::getCombinationScaleRange(wide);
    double value = 0.0;
    if (!numeric(wide, value))
        return;
    const std::int32_t patterns = patternCount();
    for (std::int32_t i = 0; i < patterns; ++i) {
        const PARI::CParameterPtr own = link(PARI::SEW_SCALE_X, i);
        if (!own.isNull())
            handForPattern(withTempFloat(own, value), i);
    }
    getController().resetStitchSnapShot();
}

// Resizes each pattern so that its overall size meets the largest one in the combination. The new
// resize factor is the target over the pattern's natural size, its size with the present resize
// taken out. Because that factor replaces the old one, running this again on resized patterns does
// not compound it.
void CInOpMakeSameXY::makeSameSize(
    PARI::PARAM_ID overall, PARI::PARAM_ID extrema, PARI::PARAM_ID scale, PARI::PARAM_ID resize)
{
    PARI::CParameterPtr largest(new PARI::CParameter(overall));
    CSWCHelper::getCombinationMaximum(largest);
    double target = 0.0;
    // Below 0 no pattern has a size.
    if (!numeric(largest, target) || target < 0.0)
        return;
    target = CSWCHelper::roundTo(target, 0.001);
    // Read once before the loop, which uses it to pick the way each value is written.
    const std::int32_t current = CSWCHelper::getCurrentPatternIndex();
    const std::int32_t patterns = patternCount();
    for (std::int32_t i = 0; i < patterns; ++i) {
        // A pattern without a resize link value counts as not resized.
        double r = 1.0;
        numeric(link(resize, i), r);
        double natural = 0.0;
        double size = 0.0;
        if (numeric(link(overall, i), size)) {
            natural = size;
            double extent = 0.0;
            double factor = 0.0;
            // A resize of 0 or less cannot be divided out; the overall size is then taken as the
            // natural one.
            if (r > 0.0) {
                natural = size / r;
                // The natural size is never less than the scaled extent. A size of 20 at resize 2
                // gives 10, but an extent of 12 at scale 1 raises it to 12; a target of 24 then
                // yields a factor of 2.
                if (numeric(link(extrema, i), extent) && numeric(link(scale, i), factor))
                    natural = std::max(natural, extent * factor);
            }
        }
        natural = CSWCHelper::roundTo(natural, 0.001);
        // A pattern with no size, or one of 0.001 at most, gets factor 1.0, which also avoids
        // dividing by zero.
        const double factor = CSWCHelper::roundTo(natural > 0.001 ? target / natural : 1.0, 0.001);
        const PARI::CParameterPtr own = link(resize, i);
        if (own.isNull())
            continue;
        const PARI::CParameterPtr copy = withTempFloat(own, factor);
        // The current pattern is written without a position record, the others with their index.
        // Both writes are forced, so a factor equal to the present one is written too.
        if (i == current)
            handToProcessor(copy, true);
        else
            handForPattern(copy, i);
    }
    getController().resetStitchSnapShot();
}

// ---------------------------------------------------------------------------

void CInOpOffsetX::onParameterChanged(PARI::CParameterPtr parameter)
{
    // When sideways movement is not allowed the request is dropped silently, and the distributor
    // mark is left alone as well.
    if (!isXOffsetChangeAllowed())
        return;
    clearDistributorMarkWhenStopped();
    CInOperation::onParameterChanged(std::move(parameter));
}

void CInOpOffsetX::onParameterIncrement(PARI::CParameterPtr parameter)
{
    if (isXOffsetChangeAllowed())
        CInOperation::onParameterIncrement(std::move(parameter));
}

// ---------------------------------------------------------------------------

void CInOpAllowedNeedleBarRange::applyRange()
{
    // The order matters: the restricted range is renewed first, then the sideway motion is
    // generated, and last the current stitch and its snapshot are updated from that result.
    ISewingController& controller = getController();
    controller.updateRestrictedRangeX(false);
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->generateSidewayMotion();
    updateCurrentStitchAndSnapShot(CSWCHelper::getCurrentPatternIndex(), PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, true);
}

void CInOpAllowedNeedleBarRange::onParameterChanged(PARI::CParameterPtr)
{
    // The parameter is ignored; its arrival alone causes the range to be applied.
    applyRange();
    getController().resetStitchSnapShot();
}

bool CInOpAllowedNeedleBarRange::notifyMachineStarted()
{
    // Applied at each start without asking whether a range has been published, unlike at a stop.
    applyRange();
    return true;
}

bool CInOpAllowedNeedleBarRange::notifyMachineStopped()
{
    // At a stop the range is applied again only if the published parameter holds a value.
    if (effectiveValue(PARI::getParameter(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE)) != nullptr)
        applyRange();
    return true;
}

void CInOpAllowedNeedleBarRange::setRestrictedRange(PARI::CParameterPtr parameter)
{
    getController().setRestrictedRangeX(std::move(parameter), false);
}

// ---------------------------------------------------------------------------

void CInOpChangePatternOffset::onParameterChanged(PARI::CParameterPtr parameter)
{
    // A request without a value is dropped here without a warning, before applyOffset would report
    // it.
    if (effectiveValue(parameter) == nullptr || !getController().isCombinationMode())
        return;
    applyOffset(std::move(parameter));
}

void CInOpChangePatternOffset::applyOffset(PARI::CParameterPtr parameter)
{
    std::int32_t value = 0;
    if (!readInt(parameter, value, "CInOpChangePatternOffset::applyOffset"))
        return;
    // The controller gets a variable of its own, so the processor receives the requested value
    // whatever the call does with its argument.
    std::int32_t selected = value;
    getController().notifyPatternSelected(selected);
    // Built anew from the id and the integer, so nothing else of the request is passed on. Forced,
    // because repeating the same offset must still be written.
    handToProcessor(PARI::CParameterPtr(new PARI::CParameter(parameter->getId(), new PARI::CVariant(value))), true);
}

// ---------------------------------------------------------------------------

void CInOpElongation::onParameterChanged(PARI::CParameterPtr parameter)
{
    // The drive is tested first: while it runs, a request is dropped without the warning an
    // unusable one would cause.
    if (getController().isMainDriveRunning() || !isUsableRequest(parameter, "CInOpElongation::onParameterChanged"))
        return;
    handToProcessor(parameter);
    std::int32_t factor = 0;
    if (parameter->getId() != PARI::SEW_ELONGATION_FACTOR || !readIntValue(parameter, factor))
        return;
    // The size factor follows the elongation factor: a request of 3 writes 3 to both, the
    // requested parameter first. Without a link for the size factor only the first write happens.
    const PARI::CParameterPtr size = link(PARI::SEW_ELONGATION_SIZE_FACTOR);
    if (!size.isNull())
        handToProcessor(withTempFloat(size, static_cast<float>(factor)));
}

void CInOpStitchDensity::onParameterChanged(PARI::CParameterPtr parameter)
{
    if (!getController().isMainDriveRunning())
        CInOperation::onParameterChanged(std::move(parameter));
}

// ---------------------------------------------------------------------------

CSwcCombinationStarter* CInOpMirrorHorizontal::starter() const { return starterOf(getController()); }

void CInOpMirrorHorizontal::onParameterChanged(PARI::CParameterPtr parameter)
{
    if (!isUsableRequest(parameter, "CInOpMirrorHorizontal::onParameterChanged"))
        return;
    clearDistributorMarkWhenStopped();
    // Passed on by copy, not moved, because the id is still needed below.
    CInOperation::onParameterChanged(parameter);
    if (parameter->getId() != PARI::SEW_COMBINATION_MIRROR_HORIZONTAL)
        return;
    // Only a mirrored combination restarts, at the current pattern; mirroring a single pattern
    // ends above. The new mirror value is already with the processor when the restart and the
    // command refresh happen.
    if (CSwcCombinationStarter* combination = starter())
        combination->startAt(CSWCHelper::getCurrentPatternIndex(), -1, -1, false);
    if (USPI::IUniversalSewingProcessor* usp = processor())
        usp->refreshCommandList();
}

// ---------------------------------------------------------------------------

void CInOpPatternTaperingLength::onParameterChanged(PARI::CParameterPtr parameter)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr || !isUsableRequest(parameter, "CInOpPatternTaperingLength::onParameterChanged"))
        return;
    // 0.3 is the fallback when no positive length step is reported.
    double step = 0.3;
    double asked = step;
    if (CSWCHelper::getLengthStepAt(-1, -1, -1, asked) && asked > 0.0)
        step = asked;
    PARI::CParameterPtr copy(parameter->clone());
    double requested = 0.0;
    double current = 0.0;
    if (numeric(parameter, requested) && numeric(link(PARI::SEW_PATTERN_TAPERING_LENGTH), current)) {
        const double distance = std::fabs(requested - current);
        // A request within 0.01 of the current length is taken as it is. Otherwise the move is the
        // larger of step and distance, in the direction asked: from 2.0 with a step of 0.3, 2.1
        // becomes 2.3, 1.9 becomes 1.7, and 3.0 stays 3.0.
        double value = requested;
        if (distance > 0.01)
            value = current + std::copysign(std::max(step, distance), requested - current);
        copy->setTempFloat(static_cast<float>(value));
    }
    handToProcessor(copy);
    const PARI::CParameterPtr mode = link(PARI::SEW_LENGTH_CONTROL_MODE);
    std::int32_t kind = 0;
    // Only mode 6 is switched, to 7, and only after the new length has been handed over; any other
    // mode is left as it is.
    if (readIntValue(mode, kind) && kind == 6) {
        PARI::CParameterPtr replay(mode->clone());
        replay->setTempInt(7);
        handToProcessor(replay);
    }
    refreshStitchSnapShot(-1);
}

// ---------------------------------------------------------------------------

CSwcCombinationStarter* CInOpPatternCuttingSpaceLength::starter() const { return starterOf(getController()); }

void CInOpPatternCuttingSpaceLength::onParameterChanged(PARI::CParameterPtr parameter)
{
    double x = 0.0;
    if (processor() == nullptr || !isUsableRequest(parameter, "CInOpPatternCuttingSpaceLength::onParameterChanged")
        || !numeric(parameter, x))
        return;
    // Whichever of the two lengths is requested, the other is its partner, so both ids end with
    // the same value.
    const PARI::PARAM_ID partner = parameter->getId() == PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH
        ? PARI::SEW_PATTERN_DARNING_LENGTH
        : PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH;
    const PARI::CParameterPtr other = link(partner);
    // The partner is written first and skipped when it has no link; the requested length is
    // written in either case.
    if (!other.isNull())
        handToProcessor(withTempFloat(other, x));
    handToProcessor(parameter);
    // A running machine only gets the two lengths. At a standstill the starter restarts first and
    // length control mode 1 is set after it.
    if (!getController().isMainDriveRunning()) {
        if (CSwcCombinationStarter* combination = starter())
            combination->restartLms();
        handToProcessor(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(1))));
    }
    refreshStitchSnapShot(-1);
}

// ---------------------------------------------------------------------------

void CInOpPatternCuttingSpaceWidth::onParameterIncrement(PARI::CParameterPtr parameter)
{
    USPI::IUniversalSewingProcessor* usp = processor();
    if (usp == nullptr || parameter.isNull() || !isXOffsetChangeAllowed())
        return;
    const PARI::CParameterPtr current = link(parameter->getId());
    if (current.isNull())
        return;
    // Adding a step to a link of another id would write the wrong parameter, so this asserts and
    // leaves without a write.
    if (current->getId() != parameter->getId()) {
        TCSI::assertFailed("swc/cinoppatterncuttingspacewidth", 91);
        return;
    }
    PARI::CParameterPtr fitted(parameter->clone());
    // The step is fitted, not the resulting width: with a resolution of 0.5, a step of 0.7 on a
    // width of 3.0 gives 3.5. The clone keeps the caller's increment unchanged.
    fitToResolution(fitted);
    PARI::CParameterPtr incremented;
    CSWCHelper::applyIncrement(incremented, current, fitted);
    handToProcessor(incremented);
}

// ---------------------------------------------------------------------------

void CInOpRepeatCount::onParameterChanged(PARI::CParameterPtr parameter)
{
    if (processor() == nullptr || !isUsableRequest(parameter, "CInOpRepeatCount::onParameterChanged"))
        return;
    handToProcessor(PARI::CParameterPtr(parameter->clone()));
}

void CInOpRepeatCount::onParameterIncrement(PARI::CParameterPtr parameter)
{
    refuseIncrement("CInOpRepeatCount::onParameterIncrement", parameter);
}

} // namespace SWC

/*
 * Gives input and output operations their common calculations: fitting parameters to a step grid,
 * choosing a presser foot recommendation and keeping the tapering length within its limits. The
 * inputs come from published parameters, the controller with its configuration, and the sewing
 * processor. Results go to the controller as a changed parameter, to the processor as a control
 * link value, or into the caller's handle. The class's own field is a reference to the controller,
 * which must therefore outlive the object. Without a processor, the fitting and the tapering
 * limits end without a change.
 */
#include "swc/swc/cswcinoutoperation.h"

#include "frame/bti/numerichelpers.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswcsewingworker.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace SWC {

namespace {

    // The marker of a dual-feed foot in a list of feet.
    constexpr const char* kDualFeedMarker = "D";
    constexpr const char* kPunchTool = "PUNCH";

    // Only a text equal to the whole marker counts; a parameter that is missing, has no value or
    // holds another type is no punch tool.
    bool isPunchTool(PARI::PARAM_ID id)
    {
        const PARI::CParameterPtr tool = PARI::getParameter(id);
        if (tool.isNull() || !tool.hasValue())
            return false;
        const PARI::CVariant* value = tool->getValue(PARI::LAYER_TEMP);
        return value != nullptr && value->getType() == PARI::STRING && value->getString() == kPunchTool;
    }

    // A missing or non-numeric value reads as 0.0, so the caller cannot tell it from a real zero.
    float floatOf(PARI::CParameter& parameter, std::int32_t layer, bool fallThrough)
    {
        const PARI::CVariant* value = parameter.getValue(layer, fallThrough);
        return value != nullptr && value->isNumeric() ? value->getFloat() : 0.0F;
    }

} // namespace

CSwcInOutOperation::CSwcInOutOperation(ISewingController& controller)
    : mController(controller)
{
}

// An empty published string is returned as it is; the fallback stands in only for a parameter that
// is missing, has no value or holds something other than text.
std::string CSwcInOutOperation::publishedText(PARI::PARAM_ID id, const std::string& fallback)
{
    const PARI::CParameterPtr parameter = PARI::getParameter(id);
    if (parameter.isNull() || !parameter.hasValue())
        return fallback;
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
    return value != nullptr && value->getType() == PARI::STRING ? value->getString() : fallback;
}

void CSwcInOutOperation::fitToResolution(PARI::CParameterPtr& parameter) const
{
    // The processor is only checked for being there; the numbers used below come from the
    // configuration and the axes.
    const CSwcConfiguration* configuration = mController.getItsCSwcConfiguration();
    if (parameter.isNull() || CSWCHelper::getProcessor() == nullptr || configuration == nullptr)
        return;
    CSwcAxisRange x;
    CSwcAxisRange y;
    // Each flag tells whether its range was filled in and has to be tested before that range is
    // used.
    const bool hasX = mController.getAxisRange(ESwcAxisRole::NeedlePositionX, x);
    const bool hasY = mController.getAxisRange(ESwcAxisRole::FabricFeedY, y);
    // Filters out zero, negative and non-finite steps, because the helper answers a step of zero
    // with an assertion.
    const auto fitStep = [&parameter](double step) {
        if (step > 0.0 && std::isfinite(step))
            CSWCHelper::fitToResolution(parameter, step);
    };
    // A count formed in 64 bits (any 32-bit step range), at most the largest 32-bit one.
    const auto fitCount = [&parameter](std::int64_t count) {
        if (count > 0)
            CSWCHelper::fitToStepCount(parameter,
                static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max())));
    };
    // Gives 0.0 instead of dividing by zero. fitStep ignores that, so an axis whose step limits
    // are equal leaves the parameter alone.
    const auto ratio
        = [](double numerator, double denominator) { return denominator != 0.0 ? numerator / denominator : 0.0; };
    switch (parameter->getId()) {
    case PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH:
        // The width of one axis step: -4.5 to 4.5 over -25 to 25 steps is 9 / 50 = 0.18. Both
        // spans are formed in double, so step limits far apart cannot overflow 32 bits. The axis
        // setting has priority: if it is on but no range is known, the screen's step is not tried
        // either.
        if (configuration->MyFitCuttingSpaceWidthToResolution()) {
            if (hasX)
                fitStep(
                    ratio(static_cast<double>(x.mMaxMm) - x.mMinMm, static_cast<double>(x.mMaxSteps) - x.mMinSteps));
        } else if (configuration->MyFitCuttingSpaceWidthToGUIResolution()) {
            fitStep(configuration->MyCuttingSpaceWidthGUIResolution());
        }
        break;
    case PARI::SEW_SCALE_X:
        // The scale is fitted to the number of steps across the whole travel, which is 50 for -25
        // to 25.
        if (configuration->MyFitScaleXToResolution()) {
            if (hasX)
                fitCount(static_cast<std::int64_t>(x.mMaxSteps) - x.mMinSteps);
        } else if (configuration->MyFitScaleXToGUIResolution() && hasX) {
            // The screen's step as a share of the full width: a width of 9 at a resolution of 0.1
            // is 90 steps, so the scale moves by 1 / 90, about 0.011. A width or resolution of
            // zero ends as 0.0 and nothing is fitted.
            fitStep(
                ratio(1.0, ratio(static_cast<double>(x.mMaxMm) - x.mMinMm, configuration->MyScaleXGUIResolution())));
        }
        break;
    case PARI::SEW_SCALE_Y:
        // Unlike X, only the maximum of the Y axis enters here: limits of -30 to 30 give 30 steps,
        // not 60.
        if (configuration->MyFitScaleYToResolution()) {
            if (hasY)
                fitCount(y.mMaxSteps);
        } else if (configuration->MyFitScaleYToGUIResolution() && hasY) {
            fitStep(ratio(1.0, ratio(y.mMaxMm, configuration->MyScaleYGUIResolution())));
        }
        break;
    default:
        break;
    }
}

bool CSwcInOutOperation::isPatternMirrorVertical() const
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return false;
    const PARI::CParameterPtr mirror
        = processor->getControlLinkParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, -1, -1, -1);
    if (mirror.isNull() || !mirror.hasValue())
        return false;
    const PARI::CVariant* value = mirror->getValue(PARI::LAYER_TEMP);
    // Only a value of type BOOL counts; a numeric 1 reads as not mirrored.
    return value != nullptr && value->getType() == PARI::BOOL && value->getBool();
}

void CSwcInOutOperation::updatePresserFootRecommendation()
{
    std::string recommendation;
    // A punch tool in either place settles the matter alone: the processor, the available feet and
    // the dual-feed filter are not consulted.
    if (isPunchTool(PARI::ZEL_NEEDLE_NAME) || isPunchTool(PARI::ZEL_STITCH_PLATE_NAME)) {
        recommendation = "45";
    } else {
        USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
        if (processor == nullptr)
            return;
        // Checked ahead of the choice below because a missing link ends the update with nothing
        // published, even where a branch would not read the link.
        const PARI::CParameterPtr link
            = processor->getControlLinkParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, -1, -1, -1);
        if (link.isNull())
            return;
        const std::string available = publishedText(PARI::ZEL_PRESSER_FOOT_AVAILABLE_NAMES, "");
        const std::string single = publishedText(PARI::SEW_PRESSER_FOOT_STANDARD_NAME_SINGLE_MODE, "1");
        const std::string combination = publishedText(PARI::SEW_PRESSER_FOOT_STANDARD_NAME_COMBINATION_MODE, "1");
        const bool combinationMode = mController.isCombinationMode();
        const PARI::CParameterPtr sideway
            = PARI::getParameter(PARI::SEW_PRESSER_FOOT_SIDEWAY_MOTION_NAME_COMBINATION_MODE);
        std::string fromProcessor;
        // The first source that applies wins: the feet for sideway motion, then the processor's
        // own recommendation, then the link with the standard feet as defaults. The available
        // names are passed along in all three cases.
        if (!sideway.isNull() && sideway.hasValue() && mController.hasSidewayMotion(!combinationMode))
            CSWCHelper::intersectParameterList(recommendation, sideway, available);
        else if (processor->getPresserFootRecommendation(fromProcessor))
            CSWCHelper::intersectLists(fromProcessor, available, recommendation);
        else
            CSWCHelper::intersectParameterListOrDefault(
                recommendation, link, available, single, combination, combinationMode);

        std::string dualFeed;
        // From 2D,3,4D an active upper feed keeps 2D,4D and an inactive one keeps 3. If the upper
        // feed finds no marked foot, the unfiltered list stays. Without upper feed, a list of
        // marked feet only, such as 1D,2D, still keeps its last entry, 2D.
        if (mController.isUpperFeedActivated()) {
            CSWCHelper::keepEntriesContaining(kDualFeedMarker, recommendation, dualFeed);
            if (dualFeed.empty())
                traceText(TCSI::eTraceInfo,
                    "No PresserFootRecommendation for Dualfeed found --> regular rcommendation set instead");
            else
                recommendation = dualFeed;
        } else {
            CSWCHelper::removeEntriesContaining(kDualFeedMarker, recommendation, dualFeed);
            recommendation = dualFeed;
        }
    }
    traceText(TCSI::eTraceInfo,
        std::string("PresserFootRecommendation: ") + PARI::getParameterName(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION)
            + " = " + recommendation);
    mController.isArgumentAccepted(recommendation);
    mController.addChangedParameter(PARI::CParameterPtr(
        new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant(recommendation))));
}

void CSwcInOutOperation::updateCurrentStitch(PARI::PARAM_ID id, bool immediately)
{
    mController.doUpdateCurrentStitch(id, immediately);
}

void CSwcInOutOperation::refreshStitchSnapShot(std::int32_t pattern)
{
    if (pattern < 0)
        mController.resetStitchSnapShot();
    else
        mController.restartStitchSnapShot(pattern);
}

void CSwcInOutOperation::updateCurrentStitchAndSnapShot(std::int32_t pattern, PARI::PARAM_ID id, bool immediately)
{
    updateCurrentStitch(id, immediately);
    refreshStitchSnapShot(pattern);
}

void CSwcInOutOperation::roundTaperingLength(
    PARI::CParameterPtr& length, const PARI::CParameterPtr& limits, double step)
{
    // Missing input leaves the caller's handle as it was, and a step of zero or less would give
    // onGrid nothing valid to divide by.
    if (length.isNull() || limits.isNull() || !length.hasValue() || !limits.hasValue() || step <= 0.0)
        return;
    double defaultValue = floatOf(*length, PARI::LAYER_DEFAULT, false);
    double effective = floatOf(*length, PARI::LAYER_TEMP, true);
    const PARI::CVariant* minValue = limits->getMinValue();
    const PARI::CVariant* maxValue = limits->getMaxValue();
    // A negative minimum is raised to 0, and a missing maximum becomes 10000.
    const double minimum
        = std::max(0.0, minValue != nullptr && minValue->isNumeric() ? static_cast<double>(minValue->getFloat()) : 0.0);
    const double maximum
        = maxValue != nullptr && maxValue->isNumeric() ? static_cast<double>(maxValue->getFloat()) : 10000.0;
    // Adding half a step before cutting off takes a positive length to the nearest step: with a
    // step of 0.3, 1.0 gives 1.15 / 0.3 = 3.83, cut to 3, so 0.9.
    const auto onGrid = [step](double value) { return std::trunc((value + step / 2.0) / step) * step; };
    defaultValue = onGrid(defaultValue);
    // The limits come after the grid, so a clamped length may lie between grid points: a minimum
    // of 2.5 stays 2.5 with a step of 0.3. The minimum is applied last and wins if the limits
    // cross. The default is not clamped.
    effective = std::max(std::min(onGrid(effective), maximum), minimum);
    auto defaultTenth = static_cast<float>(defaultValue);
    auto effectiveTenth = static_cast<float>(effective);
    // Multiples of a step such as 0.3 are not exact in binary; rounding to tenths takes off the
    // stray digits.
    BTI::roundToStep(defaultTenth, 0.1F);
    BTI::roundToStep(effectiveTenth, 0.1F);
    defaultValue = defaultTenth;
    effective = effectiveTenth;
    // The constructor puts its value on the default layer. The effective length is therefore
    // stored again as the temporary value, and the real default replaces the constructor's
    // afterwards.
    PARI::CParameterPtr rounded(new PARI::CParameter(limits->getId(), new PARI::CVariant(static_cast<float>(effective)),
        new PARI::CVariant(static_cast<float>(minimum)), new PARI::CVariant(static_cast<float>(maximum))));
    rounded->setTempFloat(static_cast<float>(effective));
    rounded->setDefaultValue(new PARI::CVariant(static_cast<float>(defaultValue)));
    length = rounded;
}

double CSwcInOutOperation::taperingLengthStep()
{
    // A step that is not positive would leave no grid: 0.3 stays.
    double step = 0.3;
    double asked = step;
    if (CSWCHelper::getLengthStepAt(-1, -1, -1, asked) && asked > 0.0)
        step = asked;
    return step;
}

void CSwcInOutOperation::updateTaperingLengthLimits()
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return;
    const double step = taperingLengthStep();
    const PARI::CParameterPtr link = processor->getControlLinkParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, -1, -1, -1);
    if (link.isNull())
        return;
    // A segment that is missing or shorter than one step still counts as one step.
    const auto segmentLength = [processor, step](std::int32_t segment) {
        const PARI::CParameterPtr length = processor->getControlLinkParameter(PARI::SEW_SEGMENT_LENGTH, 0, segment, -1);
        const double value = length.isNull() ? 0.0 : floatOf(*length, PARI::LAYER_TEMP, true);
        return std::max(step, value);
    };
    // With a step of 0.3 and segment lengths of 2.0 and 0, this is 0.3 + 2.0 + 0.3 = 2.6. It
    // cannot fall below three steps.
    const double minimum = step + segmentLength(0) + segmentLength(2);
    // Clones keep the link's parameter unchanged until the result is written back. The minimum
    // goes on both: rounding reads it from the second, but if the link has no value, rounding
    // returns early and the first is written as it stands.
    PARI::CParameterPtr first(link->clone());
    PARI::CParameterPtr second(link->clone());
    first->setMinValue(new PARI::CVariant(static_cast<float>(minimum)));
    second->setMinValue(new PARI::CVariant(static_cast<float>(minimum)));
    roundTaperingLength(first, second, step);
    processor->setControlLinkValue(PARI::CParameterPtr(first->clone()), nullptr, false, false, false, PARI::LAYER_TEMP);
}

} // namespace SWC

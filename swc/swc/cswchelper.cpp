/*
 * Puts one shared processor pointer behind static functions that answer with a neutral value while
 * no processor is set. Position queries, published ranges and combination-wide values go through
 * that pointer; other tests read the parameters published through PARI. The rounding functions
 * carry the fitting of limits and layer values to an axis resolution, and the comma-list functions
 * all split through nextListEntry. Nothing here locks, so the shared pointer and the last-value
 * stores rely on being used from one thread. Set the processor before calling anything that is
 * meant to reach it.
 */
#include "swc/swc/cswchelper.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace SWC {

namespace {

    // Used on the controller's thread only.
    USPI::IUniversalSewingProcessor* gProcessor = nullptr;
    // Plain stores between a setter and its getter: nothing here computes them or resets them, and
    // they read 0.0 until first set.
    double gLastFabricFeedX = 0.0;
    double gLastFabricFeedY = 0.0;
    double gLastTriggerLength = 0.0;

    // Rounds twice: first to the resolution, then to four decimals, which cuts off the long
    // fraction the first step can leave. With a resolution of 1/3, 0.6 is 1.8 steps, becomes 2
    // steps or 0.66667, and ends as 0.6667. The value must not be null; the result is a new
    // variant of the same type.
    PARI::CVariant* fitted(const PARI::CVariant* value, double resolution)
    {
        const double onGrid = CSWCHelper::roundTo(CSWCHelper::roundTo(value->getDouble(), resolution), 0.0001);
        return PARI::CVariant::createFromNumber(static_cast<float>(onGrid), value->getType());
    }

    // A float parameter of the value with the limits, handed to the
    // processor for the whole combination.
    void publishRange(PARI::PARAM_ID id, float value, float minimum, float maximum)
    {
        // Without a processor the range is dropped, not kept for later, so it has to be published
        // again once one is set.
        if (gProcessor == nullptr)
            return;
        PARI::CParameterPtr parameter(new PARI::CParameter(
            id, new PARI::CVariant(value), new PARI::CVariant(minimum), new PARI::CVariant(maximum)));
        gProcessor->setControlLinkRange(parameter, nullptr, true, true, false);
    }

    // Strips blanks only, so tabs stay, as do blanks inside the text. Text of blanks alone must
    // leave early, because substr would throw on a start of npos.
    std::string trimmed(const std::string& text)
    {
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos)
            return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    // Empty entries between separators are kept, but a separator at the very end adds none: "A,,B"
    // gives "A", "" and "B", while "A," gives only "A".
    std::vector<std::string> entriesOf(const std::string& list)
    {
        std::vector<std::string> entries;
        std::size_t position = 0;
        while (position < list.size()) {
            std::string entry;
            // The returned index is the separator or the list's length; adding 1 steps over the
            // separator or ends the loop. The entry is new in each pass because nextListEntry
            // appends to it.
            position = CSWCHelper::nextListEntry(position, ',', list, entry) + 1;
            entries.push_back(entry);
        }
        return entries;
    }

    std::string joined(const std::vector<std::string>& entries)
    {
        std::string out;
        for (const std::string& entry : entries) {
            // Comparing addresses finds the first entry even when it is empty: "" followed by "A"
            // gives ",A", where a test on the output alone would lose the separator.
            if (!out.empty() || &entry != &entries.front())
                out += ',';
            out += entry;
        }
        return out;
    }

    // The text of the parameter's highest layer, empty without one.
    std::string textOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        return value != nullptr && value->isString() ? value->getString() : std::string();
    }

    // Patterns of this type take no part in the combination-wide values.
    constexpr std::int32_t kExcludedPatternType = 44;

    // Tests the handle before it is used, so callers may pass on whatever a lookup returned and
    // read the LAYER_TEMP value after a true.
    bool hasValue(const PARI::CParameterPtr& parameter)
    {
        return !parameter.isNull() && !parameter->isValueUndefined(PARI::LAYER_TEMP);
    }

    // Gives 0 without a processor. The loops over the patterns then do not run, which is why their
    // bodies, and isExcludedPattern, use the processor without a test of their own.
    std::int32_t patternCount()
    {
        std::int32_t patterns = 0, segments = 0, actions = 0;
        if (gProcessor != nullptr)
            gProcessor->getElementCounts(patterns, segments, actions);
        return patterns;
    }

    bool isExcludedPattern(std::int32_t pattern)
    {
        const PARI::CParameterPtr type = gProcessor->getStateOutputParameter(PARI::SEW_PATTERN_TYPE, pattern, -1, -1);
        // A type that is missing or not numeric does not exclude the pattern.
        return hasValue(type) && type->getValue(PARI::LAYER_TEMP)->isNumeric()
            && type->getValue(PARI::LAYER_TEMP)->getInt() == kExcludedPatternType;
    }

    std::string publishedText(PARI::PARAM_ID id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        if (!hasValue(parameter))
            return {};
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        return value->isString() ? value->getString() : std::string();
    }

    std::string processorText(const PARI::CParameterPtr& parameter)
    {
        if (!hasValue(parameter))
            return {};
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        return value->isString() ? value->getString() : std::string();
    }

    // Both limits must be present and numeric, so that callers can read the two as numbers without
    // further tests.
    bool hasNumericLimits(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* minimum = parameter->getMinValue();
        const PARI::CVariant* maximum = parameter->getMaxValue();
        return minimum != nullptr && maximum != nullptr && minimum->isNumeric() && maximum->isNumeric();
    }

} // namespace

USPI::IUniversalSewingProcessor* CSWCHelper::getProcessor() { return gProcessor; }

// Only the pointer is stored: the processor must outlive its use here, and passing null puts every
// function back to its answer without a processor.
void CSWCHelper::setProcessor(USPI::IUniversalSewingProcessor* processor) { gProcessor = processor; }

void CSWCHelper::getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action)
{
    // Set before the processor is asked, because the index getters pass in uninitialised variables
    // and return them even when there is no processor.
    pattern = -1;
    segment = -1;
    action = -1;
    if (gProcessor != nullptr)
        gProcessor->getCurrentPosition(pattern, segment, action);
}

void CSWCHelper::getCurrentPatternAndSegment(std::int32_t& pattern, std::int32_t& segment)
{
    std::int32_t action = -1;
    getCurrentPosition(pattern, segment, action);
}

std::int32_t CSWCHelper::getCurrentPatternIndex()
{
    std::int32_t pattern, segment, action;
    getCurrentPosition(pattern, segment, action);
    return pattern;
}

std::int32_t CSWCHelper::getCurrentSegmentIndex()
{
    std::int32_t pattern, segment, action;
    getCurrentPosition(pattern, segment, action);
    return segment;
}

std::int32_t CSWCHelper::getCurrentActionIndex()
{
    std::int32_t pattern, segment, action;
    getCurrentPosition(pattern, segment, action);
    return action;
}

void CSWCHelper::startProcessorAt(std::int32_t pattern, std::int32_t segment, std::int32_t action, bool flag)
{
    if (gProcessor != nullptr)
        gProcessor->rewind(pattern, segment, action, flag ? 1 : 0);
}

void CSWCHelper::getCombinationInfo(std::string& text)
{
    // Cleared first, so text left over from an earlier call cannot pass for an answer when there
    // is no processor.
    text.clear();
    if (gProcessor == nullptr)
        return;
    std::int32_t pattern, segment, action;
    getCurrentPosition(pattern, segment, action);
    gProcessor->describePosition(text, pattern, segment, action);
}

bool CSWCHelper::currentPatternHasLengthControl()
{
    if (gProcessor == nullptr)
        return false;
    // The index can be -1 when there is no current pattern; it is handed on as it is.
    return gProcessor->hasLengthControl(getCurrentPatternIndex());
}

bool CSWCHelper::hasCurrentAction()
{
    // The position is asked for only once the processor reports itself processed; an action index
    // of -1 then means there is no action.
    if (gProcessor == nullptr || !gProcessor->isProcessed())
        return false;
    return getCurrentActionIndex() >= 0;
}

void CSWCHelper::fitToResolution(PARI::CParameterPtr& parameter, double resolution)
{
    ZEL_ASSERT(resolution > 0.0);
    // Repeats the assertion as a plain return, since a resolution of 0 would have roundTo divide
    // by zero. A null handle also leaves without an effect.
    if (resolution <= 0.0 || parameter.isNull())
        return;
    // Limits are fitted as a pair: if either is missing, neither is changed, but the layer values
    // below are fitted all the same.
    if (!parameter->hasNoMinValue() && !parameter->hasNoMaxValue()) {
        // From the static limits: fitting again never rounds a rounded limit.
        PARI::CVariant* minimum = fitted(parameter->getStaticMinValue(), resolution);
        PARI::CVariant* maximum = fitted(parameter->getStaticMaxValue(), resolution);
        parameter->setDynamicMinValue(minimum);
        parameter->setDynamicMaxValue(maximum);
    }
    for (const std::int32_t layer : { PARI::LAYER_TEMP, PARI::LAYER_USER, PARI::LAYER_DEFAULT }) {
        // A layer without a value is left out, so fitting does not create values on layers that
        // had none. Values that are not numeric stay as they are.
        if (!parameter->hasLayerValue(layer))
            continue;
        const PARI::CVariant* value = parameter->getValue(layer, false);
        if (value == nullptr || !value->isNumeric())
            continue;
        PARI::CVariant* onGrid = fitted(value, resolution);
        if (layer == PARI::LAYER_TEMP)
            parameter->setTempValue(onGrid);
        else if (layer == PARI::LAYER_USER)
            parameter->setUserValue(onGrid);
        else
            parameter->setDefaultValue(onGrid);
    }
}

void CSWCHelper::fitToStepCount(PARI::CParameterPtr& parameter, std::int32_t steps)
{
    ZEL_ASSERT(steps > 0);
    // The test guards the division: 0 or fewer steps change nothing, while 10 steps fit the
    // parameter to multiples of 0.1.
    if (steps > 0)
        fitToResolution(parameter, 1.0 / steps);
}

double CSWCHelper::getResolutionOfAxis(
    float minMm, float maxMm, std::int32_t minSteps, std::int32_t maxSteps, PARI::PARAM_ID id)
{
    // Equal step limits would make the divisor 0. They are traced and replaced by -1 and 1, so the
    // result becomes half the millimetre range: 0 to 5 mm gives 2.5.
    if (minSteps == maxSteps) {
        traceText(TCSI::eTraceWarning,
            std::string(" invalid Ranges ParamId: ") + PARI::getParameterName(id) + " MinSteps = "
                + std::to_string(minSteps) + " MaxSteps = " + std::to_string(maxSteps) + "  --> forced to -1, 1");
        minSteps = -1;
        maxSteps = 1;
    }
    // Example: -4.5 to 4.5 mm over -90 to 90 steps is 9 / 180 = 0.05 mm per step. Subtracting as
    // double keeps large step limits from overflowing 32 bits, and fabs accepts limits in reversed
    // order. Equal millimetre limits give 0, which fitToResolution does not accept.
    return std::fabs((static_cast<double>(maxMm) - minMm) / (static_cast<double>(maxSteps) - minSteps));
}

void CSWCHelper::setResolutionOfAxis(
    float minMm, float maxMm, std::int32_t minSteps, std::int32_t maxSteps, PARI::PARAM_ID id)
{
    const double resolution = getResolutionOfAxis(minMm, maxMm, minSteps, maxSteps, id);
    const auto value = static_cast<float>(resolution);
    // With all three the same, the range leaves room for this one resolution only. The trace below
    // is written even when no processor took the range.
    publishRange(id, value, value, value);
    char text[256];
    std::snprintf(text, sizeof(text),
        "CSWCHelper::setResolutionOfAxis  %s ---> %3.5f  aMinMillis = %3.3f  aMaxMillis = %3.3f  aMinSteps  = %4d  "
        "aMaxSteps  = %4d",
        PARI::getParameterName(id), resolution, static_cast<double>(minMm), static_cast<double>(maxMm), minSteps,
        maxSteps);
    traceText(TCSI::eTraceInfo, text);
}

void CSWCHelper::setMachineRangeFfx(float minimum, float maximum)
{
    publishRange(PARI::SEW_MACHINE_RANGE_FFX, 0.0F, minimum, maximum);
}
void CSWCHelper::setMachineRangeX(float minimum, float maximum)
{
    publishRange(PARI::SEW_MACHINE_RANGE_X, 0.0F, minimum, maximum);
}
void CSWCHelper::setMachineRangeY(float minimum, float maximum)
{
    publishRange(PARI::SEW_MACHINE_RANGE_Y, 0.0F, minimum, maximum);
}
// The X steps go to both sides of the needle's centre.
void CSWCHelper::setMaxStepX(float minimum, float maximum)
{
    // Doubled to cover both sides: limits of -3.5 and 3.5 are published as -7 and 7. The Y steps
    // go out undoubled, so the two axes must not be compared directly.
    publishRange(PARI::SEW_MAX_STEP_X, 0.0F, 2.0F * minimum, 2.0F * maximum);
}
void CSWCHelper::setMaxStepY(float minimum, float maximum)
{
    publishRange(PARI::SEW_MAX_STEP_Y, 0.0F, minimum, maximum);
}
void CSWCHelper::setMinStepX(float minimum, float maximum)
{
    // Doubled like the maximum X step, which keeps the two ranges on the same scale.
    publishRange(PARI::SEW_MIN_STEP_X, 0.0F, 2.0F * minimum, 2.0F * maximum);
}
void CSWCHelper::setMinStepY(float minimum, float maximum)
{
    publishRange(PARI::SEW_MIN_STEP_Y, 0.0F, minimum, maximum);
}

std::int32_t CSWCHelper::roundHalfAwayFromZero(double value)
{
    // Held at the 32-bit limits (not a number gives 0): a device may report any size.
    const double rounded = std::trunc(value >= 0.0 ? value + 0.5 : value - 0.5);
    // Has to come before the conversion: clamp does not remove a not-a-number, and converting one
    // to an integer is undefined.
    if (std::isnan(rounded))
        return 0;
    // Clamped while still a double, because converting a value outside the 32-bit range is
    // undefined. 3e9 gives 2147483647.
    return static_cast<std::int32_t>(std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
        static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// The step must not be 0. The count of steps stays a double, so large values do not overflow an
// integer: 0.26 in steps of 0.1 is 2.6, plus 0.5 is 3.1, cut to 3, giving about 0.3; -0.26 gives
// about -0.3.
double CSWCHelper::roundTo(double value, double step)
{
    const double steps = value / step;
    return std::trunc(steps >= 0.0 ? steps + 0.5 : steps - 0.5) * step;
}

double CSWCHelper::getHypotenuse(double x, double y) { return std::sqrt(x * x + y * y); }

double CSWCHelper::reduceTo360(double degrees)
{
    // Written as a negation so that not a number is returned here too. Negative angles also come
    // back unchanged.
    if (!(degrees > 360.0))
        return degrees;
    // 725 leaves 5. A full multiple such as 720 leaves 0 and is returned as 360, in keeping with
    // 360 itself staying 360.
    const double rest = std::fmod(degrees, 360.0);
    return rest == 0.0 ? 360.0 : rest;
}

double CSWCHelper::getLastFabricFeedX() { return gLastFabricFeedX; }
void CSWCHelper::setLastFabricFeedX(double mm) { gLastFabricFeedX = mm; }
double CSWCHelper::getLastFabricFeedY() { return gLastFabricFeedY; }
void CSWCHelper::setLastFabricFeedY(double mm) { gLastFabricFeedY = mm; }
double CSWCHelper::getLastTriggerLength() { return gLastTriggerLength; }
void CSWCHelper::setLastTriggerLength(double mm) { gLastTriggerLength = mm; }

namespace {

    // The value stays as the caller preset it unless the processor answers.
    bool askCurrentElement(bool (USPI::IUniversalSewingProcessor::*query)(double&), double& value)
    {
        // The query writes into a copy, so even a query that changes its argument and then reports
        // false leaves the caller's preset alone.
        double answer = value;
        if (gProcessor == nullptr || !(gProcessor->*query)(answer))
            return false;
        value = answer;
        return true;
    }

} // namespace

// The processor's answers for its current element: the extent is the
// pattern length, the element's value the length step.
bool CSWCHelper::getPatternLengthAt(std::int32_t, std::int32_t, std::int32_t, double& length)
{
    // The three indices are not used: whatever position is passed, the answer belongs to the
    // processor's current element.
    return askCurrentElement(&USPI::IUniversalSewingProcessor::getCurrentElementExtent, length);
}

bool CSWCHelper::getLengthStepAt(std::int32_t, std::int32_t, std::int32_t, double& step)
{
    // Ignores the indices in the same way, so the processor has to stand on the wanted element
    // before the call.
    return askCurrentElement(&USPI::IUniversalSewingProcessor::queryCurrentElementValue, step);
}

bool CSWCHelper::isCurrentPositionMarked() { return gProcessor != nullptr && gProcessor->isPositionMarked(); }

// Works on a clone, so the current parameter keeps its value, and the result is handed out only at
// the end. Null handles or different ids reset the output handle.
void CSWCHelper::applyIncrement(
    PARI::CParameterPtr& out, const PARI::CParameterPtr& current, const PARI::CParameterPtr& increment)
{
    ZEL_ASSERT(!current.isNull() && !increment.isNull());
    if (current.isNull() || increment.isNull()) {
        out.reset();
        return;
    }
    ZEL_ASSERT(current->getId() == increment->getId());
    if (current->getId() != increment->getId()) {
        out.reset();
        return;
    }
    PARI::CParameterPtr result(current->clone());
    // If either side has no numeric value, the output is an unchanged clone of the current
    // parameter, not a null handle.
    if (current->hasNumericValue(PARI::LAYER_TEMP) && increment->hasNumericValue(PARI::LAYER_TEMP)) {
        float value
            = increment->getValue(PARI::LAYER_TEMP)->getFloat() + current->getValue(PARI::LAYER_TEMP)->getFloat();
        const PARI::CVariant* maximum = result->getMaxValue();
        // The maximum is applied before the minimum, so the minimum wins if the two cross. With
        // 4.8, an increment of 0.5 and a maximum of 5.0, the sum of 5.3 becomes 5.0. A limit that
        // is missing or not numeric does not restrict.
        if (maximum != nullptr && maximum->isNumeric() && maximum->getFloat() < value)
            value = maximum->getFloat();
        const PARI::CVariant* minimum = result->getMinValue();
        if (minimum != nullptr && minimum->isNumeric() && minimum->getFloat() > value)
            value = minimum->getFloat();
        // Created with the clone's value type, so adding in float does not change the type the
        // parameter holds.
        result->setTempValue(PARI::CVariant::createFromNumber(value, result->getValueType()));
    }
    out = result;
}

bool CSWCHelper::getControlLinkRange(double& minimum, double& maximum, PARI::PARAM_ID id)
{
    if (gProcessor == nullptr)
        return false;
    const PARI::CParameterPtr link = gProcessor->getControlLinkParameter(id, -1, -1, -1);
    // Leaves before either output is written, so the caller's presets survive a false. The link
    // must have a value although only its limits are read.
    if (!hasValue(link) || !hasNumericLimits(link))
        return false;
    minimum = link->getMinValue()->getDouble();
    maximum = link->getMaxValue()->getDouble();
    return true;
}

bool CSWCHelper::getMachineRangeX(double& minimum, double& maximum)
{
    return getControlLinkRange(minimum, maximum, PARI::SEW_MACHINE_RANGE_X);
}

float CSWCHelper::getEffectivePresserFootPressure(PARI::CParameterPtr& parameter)
{
    if (gProcessor == nullptr)
        return 0.5F;
    const PARI::CParameterPtr dedicated
        = gProcessor->getControlLinkParameter(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, -1, -1, -1);
    // The dedicated pressure counts only when it has a user layer; a default alone lets the
    // general pressure decide.
    if (hasValue(dedicated) && dedicated->hasLayerValue(PARI::LAYER_USER)
        && dedicated->hasNumericValue(PARI::LAYER_TEMP)) {
        parameter = dedicated;
        return dedicated->getValue(PARI::LAYER_TEMP)->getFloat();
    }
    const PARI::CParameterPtr pressure
        = gProcessor->getControlLinkParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, -1, -1, -1);
    if (hasValue(pressure) && pressure->hasNumericValue(PARI::LAYER_TEMP)) {
        parameter = pressure;
        return pressure->getValue(PARI::LAYER_TEMP)->getFloat();
    }
    // The fallback does not touch the handle, so a caller cannot tell from the handle alone that
    // no parameter supplied the pressure.
    return 0.5F;
}

void CSWCHelper::getCombinationMaximum(PARI::CParameterPtr& parameter)
{
    ZEL_ASSERT(!parameter.isNull());
    if (parameter.isNull())
        return;
    const PARI::PARAM_ID id = parameter->getId();
    // Values must be above this start to count, and it is the result when there is no processor,
    // every pattern is excluded or none has a numeric value.
    double maximum = -1.0;
    const std::int32_t patterns = patternCount();
    for (std::int32_t i = 0; i < patterns; ++i) {
        if (isExcludedPattern(i))
            continue;
        const PARI::CParameterPtr link = gProcessor->getControlLinkParameter(id, i, -1, -1);
        if (!hasValue(link) || !link->hasNumericValue(PARI::LAYER_TEMP))
            continue;
        // Brings the running maximum to a grid of 0.001 before each comparison; the value that
        // wins last is returned unrounded. Patterns with 2.5 and then 2.1 give 2.5.
        maximum = roundTo(maximum, 0.001);
        const float value = link->getValue(PARI::LAYER_TEMP)->getFloat();
        if (value > maximum)
            maximum = value;
    }
    // The handle gets a new parameter with the same id and the value only; limits and other layers
    // of the one passed in are not carried over.
    parameter.reset(new PARI::CParameter(id, new PARI::CVariant(static_cast<float>(maximum))));
}

void CSWCHelper::getCombinationScaleRange(PARI::CParameterPtr& parameter)
{
    ZEL_ASSERT(!parameter.isNull());
    if (parameter.isNull())
        return;
    const PARI::PARAM_ID id = parameter->getId();
    // Every id other than SEW_SCALE_X is handled as the Y axis.
    const PARI::PARAM_ID patternScale = id == PARI::SEW_SCALE_X ? PARI::SEW_PATTERN_SCALE_X : PARI::SEW_PATTERN_SCALE_Y;
    // The start values are crossed on purpose: lowest above highest after the loop shows that no
    // pattern contributed.
    double lowest = 1000.0;
    double highest = -1000.0;
    double value = 0.0;
    const std::int32_t patterns = patternCount();
    for (std::int32_t i = 0; i < patterns; ++i) {
        if (isExcludedPattern(i))
            continue;
        const PARI::CParameterPtr own = gProcessor->getStateOutputParameter(patternScale, i, -1, -1);
        if (hasValue(own) && own->hasNumericValue(PARI::LAYER_TEMP) && hasNumericLimits(own)) {
            const double ownValue = own->getValue(PARI::LAYER_TEMP)->getDouble();
            const double ownMin = own->getMinValue()->getDouble();
            const double ownMax = own->getMaxValue()->getDouble();
            // Value, minimum and maximum within 0.01 of each other mean the pattern cannot be
            // scaled. The first such pattern ends the search at once, and whatever earlier
            // patterns contributed is dropped.
            if (std::fabs(ownValue - ownMin) < 0.01 && std::fabs(ownValue - ownMax) < 0.01) {
                PARI::CParameterPtr fixed(parameter->clone());
                // Sets the dynamic limits as well as these, so both pairs agree on the fixed
                // scale; the ordinary result below sets only the dynamic ones.
                fixed->setMinValue(new PARI::CVariant(static_cast<float>(ownMin)));
                fixed->setMaxValue(new PARI::CVariant(static_cast<float>(ownMax)));
                fixed->setDynamicMinValue(new PARI::CVariant(static_cast<float>(ownMin)));
                fixed->setDynamicMaxValue(new PARI::CVariant(static_cast<float>(ownMax)));
                fixed->setTempFloat(static_cast<float>(ownValue));
                parameter = fixed;
                return;
            }
        }
        const PARI::CParameterPtr link = gProcessor->getControlLinkParameter(id, i, -1, -1);
        if (!hasValue(link) || !link->hasNumericValue(PARI::LAYER_TEMP) || !hasNumericLimits(link))
            continue;
        // The limits widen to cover all contributing patterns and the largest value is taken: 0.5
        // to 2 and 0.8 to 3 give 0.5 to 3. The value starts at 0, so it never ends below that.
        lowest = std::min(lowest, roundTo(link->getMinValue()->getDouble(), 0.01));
        value = std::max(value, roundTo(link->getValue(PARI::LAYER_TEMP)->getDouble(), 0.001));
        highest = std::max(highest, roundTo(link->getMaxValue()->getDouble(), 0.01));
    }
    lowest = roundTo(lowest, 0.01);
    highest = roundTo(highest, 0.01);
    value = roundTo(value, 0.01);
    if (lowest > highest) {
        lowest = 0.0;
        highest = 1000.0;
    }
    PARI::CParameterPtr result(parameter->clone());
    result->setDynamicMinValue(new PARI::CVariant(static_cast<float>(lowest)));
    result->setDynamicMaxValue(new PARI::CVariant(static_cast<float>(highest)));
    result->setTempFloat(static_cast<float>(value));
    parameter = result;
}

bool CSWCHelper::isScalingRestrictionIgnored()
{
    bool ignored = false;
    // A parameter that cannot be read counts as not ignored, so the restriction then applies.
    return PARI::getBoolParameterValue(PARI::SEW_IGNORE_SCALING_RESTRICTION, ignored) && ignored;
}

bool CSWCHelper::isNonFamilyPresserFoot()
{
    const PARI::CParameterPtr name = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_NAME);
    // A missing name, or one that is not text, gives false: the foot is reported as non-family
    // only when a name is there and lacks the word.
    if (!hasValue(name) || !name->getValue(PARI::LAYER_TEMP)->isString())
        return false;
    return !containsText("FAMILY", name->getValue(PARI::LAYER_TEMP)->getString());
}

bool CSWCHelper::isLmsPresserFootPossible()
{
    // A name that is not text reads as the default foot; an empty one is
    // found in any list.
    const PARI::CParameterPtr name = PARI::getParameter(PARI::SEW_PRESSER_FOOT_LMS_NAME);
    const std::string foot = hasValue(name) && name->getValue(PARI::LAYER_TEMP)->isString()
        ? publishedText(PARI::SEW_PRESSER_FOOT_LMS_NAME)
        : std::string("3A");
    // Answered before the processor is tested, so the result is true even without one.
    if (foot.empty())
        return true;
    if (gProcessor == nullptr)
        return false;
    const std::string recommended
        = processorText(gProcessor->getControlLinkParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, -1, -1, -1));
    // This is a search for text, not a comparison of entries: "3A" is also found within "13A". The
    // alternatives are fetched only when the recommendation does not hold the foot.
    if (containsText(foot, recommended))
        return true;
    const std::string alternatives
        = processorText(gProcessor->getStateOutputParameter(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, -1, -1, -1));
    return containsText(foot, alternatives);
}

bool CSWCHelper::isStraightStitchPattern()
{
    if (gProcessor == nullptr)
        return false;
    const PARI::CParameterPtr scale = gProcessor->getControlLinkParameter(PARI::SEW_SCALE_X, -1, -1, -1);
    if (!hasValue(scale) || !scale->hasNumericValue(PARI::LAYER_TEMP))
        return false;
    std::int32_t pattern, segment, action;
    getCurrentPosition(pattern, segment, action);
    std::int32_t patterns = 0, segments = 0, actions = 0;
    gProcessor->getElementCounts(patterns, segments, actions);
    // All three must hold: the first pattern is current, the combination has at least 3 actions,
    // and the X scale is under 0.01, which leaves practically no width.
    return pattern == 0 && actions >= 3 && scale->getValue(PARI::LAYER_TEMP)->getDouble() < 0.01;
}

bool CSWCHelper::containsText(const std::string& needle, const std::string& text)
{
    return text.find(needle) != std::string::npos;
}

std::size_t CSWCHelper::nextListEntry(std::size_t position, char separator, const std::string& text, std::string& entry)
{
    ZEL_ASSERT(position <= text.size());
    // Searching from the end of the text finds nothing, so the length is returned and nothing is
    // appended. In "3A,1N", position 0 yields "3A" and returns 2; the next entry starts at 3.
    std::size_t end = text.find(separator, position);
    if (end == std::string::npos)
        end = text.size();
    if (position < end)
        entry.append(text, position, end - position);
    return end;
}

void CSWCHelper::keepEntriesContaining(const std::string& needle, const std::string& list, std::string& out)
{
    std::vector<std::string> kept;
    for (const std::string& entry : entriesOf(list))
        if (containsText(needle, entry))
            kept.push_back(entry);
    // Written only after the list has been read, so the output may be the same string as the list.
    // Entries keep their blanks.
    out = joined(kept);
}

bool CSWCHelper::removeEntriesContaining(const std::string& needle, const std::string& list, std::string& out)
{
    const std::vector<std::string> entries = entriesOf(list);
    std::vector<std::string> kept;
    for (const std::string& entry : entries)
        if (!containsText(needle, entry))
            kept.push_back(entry);
    const std::string result = joined(kept);
    // When nothing is left, the last entry is given back although it contains the needle, and
    // false tells the caller so: removing "A" from "3A,1A" yields "1A".
    if (result.empty()) {
        out = entries.empty() ? std::string() : entries.back();
        return false;
    }
    out = result;
    return true;
}

// The order comes from the list, not the filter: "1N, 3A,5B" with the filter "3A,1N" gives
// "1N,3A".
void CSWCHelper::intersectLists(const std::string& list, const std::string& filter, std::string& out)
{
    std::vector<std::string> filterEntries = entriesOf(filter);
    for (std::string& entry : filterEntries)
        entry = trimmed(entry);
    std::string result;
    // A flag, not a test for empty text, decides on the separator, because an empty entry can
    // match too and leaves the result empty.
    bool first = true;
    for (const std::string& raw : entriesOf(list)) {
        const std::string entry = trimmed(raw);
        // Runs through the whole filter without stopping at a match, so an entry the filter holds
        // twice appears twice in the result.
        for (const std::string& candidate : filterEntries) {
            if (candidate != entry)
                continue;
            if (!first)
                result += ',';
            result += entry;
            first = false;
        }
    }
    out = result;
}

void CSWCHelper::intersectParameterList(
    std::string& out, const PARI::CParameterPtr& parameter, const std::string& filter)
{
    // A null parameter leaves the output as it was, whereas one without text gives an empty list
    // to intersect.
    if (!parameter.isNull())
        intersectLists(textOf(parameter), filter, out);
}

void CSWCHelper::intersectParameterListOrDefault(std::string& out, const PARI::CParameterPtr& parameter,
    const std::string& filter, const std::string& singleDefault, const std::string& combinationDefault,
    bool combinationMode)
{
    intersectParameterList(out, parameter, filter);
    // In combination mode the default replaces the intersection even when that found entries.
    // Otherwise the single default steps in only for an empty result; with a null parameter, text
    // the caller had preset therefore stays.
    if (combinationMode)
        out = combinationDefault;
    else if (out.empty())
        out = singleDefault;
}

} // namespace SWC

// The segment's repeat condition by its kind of length control, the counter
// links it uses, and the repeat count the stitch snapshot shows.

#include "usp/usp/csegment.h"

#include "parameters/pari/paramids.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/cequaloperation.h"
#include "usp/usp/cproductoperation.h"
#include "usp/usp/crepeatconditioncompared.h"
#include "usp/usp/crepeatconditioncountedascending.h"
#include "usp/usp/crepeatconditioncounteddescending.h"
#include "usp/usp/crepeatconditionobserved.h"
#include "usp/usp/crepeatconditionswitched.h"
#include "usp/usp/crepeatconditiontriggered.h"
#include "usp/usp/csegmentvalues.h"

#include <cmath>

namespace USP {

using namespace segment;

namespace {

    constexpr const char* kEitherRepeatOrChange = "EITHER SEGMENT REPEAT CONDITION OR SEGMENT CHANGE";
    constexpr const char* kCompare = "COMPARE REPEAT CONDITION";
    // Fifteen times as wide as kLengthTolerance; it applies to the measured LMS length, the
    // narrower one to the MM counter and to tapering.
    constexpr double kLmsTolerance = 0.15;
    constexpr double kLengthTolerance = 0.01;

    RcOperandPtr constant(double value) { return RcOperandPtr(new CConstantOperation(value)); }

    // The callers pass the deciding condition as a and the two ways to go on as b and c. Passing
    // the same trigger as a and b therefore reads as "the trigger, or else c", which is how the
    // either-or conditions are built.
    RcRepeatConditionPtr switched(
        RcRepeatConditionPtr a, RcRepeatConditionPtr b, RcRepeatConditionPtr c, const char* name)
    {
        return RcRepeatConditionPtr(
            new CRepeatConditionSwitched(std::move(a), std::move(b), std::move(c), {}, {}, name));
    }

    // The first three arguments share one type, so a swap compiles without a word: first the
    // running value, then the value to reach, then the scale that carries the direction.
    RcRepeatConditionPtr compared(
        RcOperandPtr current, RcOperandPtr target, RcOperandPtr direction, const char* name, double tolerance)
    {
        return RcRepeatConditionPtr(
            new CRepeatConditionCompared(std::move(current), std::move(target), std::move(direction), name, tolerance));
    }

} // namespace

// Falls back to the pattern's scaler when the segment has none. Conditions that compare lengths
// call this just before they use mLengthScale, and getRepeatCountSnapshot reads the same member
// later.
void CSegment::rebuildLengthScale()
{
    RcOperandPtr scaler = getScalerY();
    if (!scaler) {
        if (const AAdvancedElement* pattern = getPattern())
            scaler = pattern->getScalerY();
    }
    // The auxiliary value is read now and kept as a constant, so a later change of it needs
    // another call, while the scaler goes in as an operand.
    mLengthScale = RcOperandPtr(new CProductOperation(scaler, constant(getAuxValue())));
}

// Makes a new condition with each call. Where one trigger has to serve in two places, the callers
// keep the result and pass the same pointer twice.
RcRepeatConditionPtr CSegment::triggeredChange()
{
    return RcRepeatConditionPtr(
        new CRepeatConditionTriggered(getControlLink(PARI::SEW_SEGMENT_CHANGE), "PARI::SEW_SEGMENT_CHANGE"));
}

// The mode may be linked on an element further up, hence findControlLink and not getControlLink.
// The comparison is an operand of the condition, so a mode that changes later needs no new
// condition.
RcRepeatConditionPtr CSegment::modeIs(std::int32_t mode, const char* name)
{
    const RcOperandPtr equal(new CEqualOperation(findControlLink(PARI::SEW_LENGTH_CONTROL_MODE), constant(mode)));
    return RcRepeatConditionPtr(new CRepeatConditionObserved(equal, name));
}

RcRepeatConditionPtr CSegment::lmsCondition()
{
    // Without both properties the result is empty, and createRepeatCondition then hands on an
    // empty condition instead of trying the next kind.
    if (!hasProperty(PARI::SEW_SEGMENT_CHANGE) || !hasProperty(PARI::SEW_LMS_CURRENT_LENGTH))
        return {};
    RcRepeatConditionPtr trigger = triggeredChange();
    RcRepeatConditionPtr observed(new CRepeatConditionObserved(mLmsLength, "PARI::SEW_LMS_CURRENT_LENGTH"));
    rebuildLengthScale();
    // The measured length changes its role here. With a reference extent it is the running value
    // and the extent is the target; without one it is the target, and SEW_LMS_LENGTH_TEMP is the
    // running value.
    RcRepeatConditionPtr compare = mWorkingRefExtY
        ? compared(getControlLink(PARI::SEW_LMS_CURRENT_LENGTH), mWorkingRefExtY, mLengthScale, kCompare, kLmsTolerance)
        : compared(getStateOutput(PARI::SEW_LMS_LENGTH_TEMP), getControlLink(PARI::SEW_LMS_CURRENT_LENGTH),
            mLengthScale, kCompare, kLmsTolerance);
    return switched(std::move(observed), std::move(trigger), std::move(compare), "MASTER REPEAT CONDITION");
}

RcRepeatConditionPtr CSegment::stitchCounterCondition()
{
    RcRepeatConditionPtr counted(
        new CRepeatConditionCountedAscending(getStateOutput(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP),
            getControlLink(PARI::SEW_STITCH_COUNTER_AMOUNT), "PARI::SEW_STITCH_COUNTER_AMOUNT"));
    if (!hasProperty(PARI::SEW_SEGMENT_CHANGE))
        return counted;
    // In mode 2 the change key ends the segment; in other modes the count decides.
    return switched(modeIs(2, "PARI::SEW_STITCH_COUNTER_AMOUNT"), triggeredChange(), std::move(counted),
        "PARI::SEW_STITCH_COUNTER_AMOUNT");
}

// With a change key two questions are nested: mode 4 goes to the key, then mode 6 goes to the key,
// and what remains compares the counted length with the amount. Without the key the mode is not
// asked at all.
RcRepeatConditionPtr CSegment::mmCounterCondition()
{
    rebuildLengthScale();
    const RcOperandPtr current = getStateOutput(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
    const RcOperandPtr target = getControlLink(PARI::SEW_MM_COUNTER_AMOUNT);
    if (!hasProperty(PARI::SEW_SEGMENT_CHANGE))
        return compared(current, target, mLengthScale,
            "PARI::SEW_MM_COUNTER_AMOUNT_TEMP -> source  PARI::SEW_MM_COUNTER_AMOUNT -> target", kLengthTolerance);
    const RcRepeatConditionPtr trigger = triggeredChange();
    RcRepeatConditionPtr counter = switched(modeIs(6, "PARI::SEW_MM_COUNTER_AMOUNT"), trigger,
        compared(current, target, mLengthScale, "PARI::SEW_MM_COUNTER_AMOUNT", kLengthTolerance),
        "MM COUNTER REPEAT CONDITION");
    return switched(modeIs(4, "PARI::SEW_LENGTH_CONTROL_MODE is MANUAL?"), trigger, std::move(counter),
        "MM COUNTER UND MANUAL REPEAT CONDITION");
}

RcRepeatConditionPtr CSegment::manualCondition()
{
    const PARI::CParameterPtr count = getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
    // Without a count, or with one that has no value, single is false, so just an explicit 1 means
    // a single pass that needs no condition.
    const bool single = count.hasValue() && valueOf(count) == 1.0;
    if (hasProperty(PARI::SEW_BREAK_AT_END)) {
        if (single)
            return {};
        // The operand is a constant 0, so what this condition observes never changes.
        return RcRepeatConditionPtr(new CRepeatConditionObserved(constant(0.0), "MANUAL MODE"));
    }
    // Tests the link and not the property, because the trigger is built on the link.
    if (!getControlLink(PARI::SEW_SEGMENT_CHANGE) || single)
        return {};
    return triggeredChange();
}

RcRepeatConditionPtr CSegment::taperingCondition()
{
    const RcOperandPtr accumulated = getControlLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
    const RcOperandPtr length = getControlLink(PARI::SEW_SEGMENT_LENGTH);
    RcRepeatConditionPtr compare;
    // Both lengths are needed for a comparison. With one missing the change key alone decides, and
    // without a change key the result is empty.
    if (accumulated && length) {
        rebuildLengthScale();
        compare = compared(accumulated, length, mLengthScale, kCompare, kLengthTolerance);
    }
    if (!hasProperty(PARI::SEW_SEGMENT_CHANGE))
        return compare;
    RcRepeatConditionPtr trigger = triggeredChange();
    if (!compare)
        return trigger;
    // The change key or the length ends the segment: the composed condition
    // is the one kept.
    return switched(trigger, trigger, std::move(compare), kEitherRepeatOrChange);
}

RcRepeatConditionPtr CSegment::repeatOrChangeCondition()
{
    const RcRepeatConditionPtr trigger = triggeredChange();
    RcRepeatConditionPtr counted(
        new CRepeatConditionCountedDescending(getStateOutput(PARI::SEW_SEGMENT_REPEAT_REMAINDER),
            getControlLink(PARI::SEW_SEGMENT_REPEAT_COUNT), "PARI::SEW_SEGMENT_REPEAT_REMAINDER"));
    return switched(trigger, trigger, std::move(counted), kEitherRepeatOrChange);
}

// The order of the branches is the rule of precedence: LMS, stitch counter, MM counter, manual,
// tapering, plain repeat. An active measurement counts only if the segment has its property too;
// with LMS active but no SEW_LMS_CURRENT_LENGTH, the later branches get their turn.
bool CSegment::createRepeatCondition()
{
    RcRepeatConditionPtr condition;
    if (isLengthMeasurementActive() && hasProperty(PARI::SEW_LMS_CURRENT_LENGTH)) {
        condition = lmsCondition();
    } else if (isStitchCounterActive() && hasPropertyOrRefProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) {
        condition = stitchCounterCondition();
    } else if (isMmCounterActive() && hasProperty(PARI::SEW_MM_COUNTER_AMOUNT)) {
        condition = mmCounterCondition();
    } else if (isManualLengthControl()) {
        condition = isTaperingActive() ? taperingCondition() : manualCondition();
    } else if (isTaperingActive()) {
        condition = taperingCondition();
    } else {
        // A count alone counts down, both together make the either-or condition, and a change key
        // alone needs its link. With neither, the early return leaves a pending condition as it
        // is.
        const bool change = hasProperty(PARI::SEW_SEGMENT_CHANGE);
        const bool count = hasProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
        if (count && !change)
            condition = RcRepeatConditionPtr(
                new CRepeatConditionCountedDescending(getStateOutput(PARI::SEW_SEGMENT_REPEAT_REMAINDER),
                    getControlLink(PARI::SEW_SEGMENT_REPEAT_COUNT), "PARI::SEW_SEGMENT_REPEAT_REMAINDER"));
        else if (count)
            condition = repeatOrChangeCondition();
        else if (change && getControlLink(PARI::SEW_SEGMENT_CHANGE))
            condition = triggeredChange();
        else if (!change)
            return true;
    }
    // An empty condition is handed over as well, for example for a manual segment with a repeat
    // count of 1.
    setPendingRepeatCondition(std::move(condition));
    return true;
}

// --- counters ----------------------------------------------------------------

bool CSegment::linkCounterParameters()
{
    // The stitch amount goes first, so a segment that has both amounts gets no link for the MM
    // counter. publishCounterOutputs decides in the same order, which keeps link and output a
    // pair.
    if (const PARI::CParameterPtr amount = getPropertyOrReference(PARI::SEW_STITCH_COUNTER_AMOUNT)) {
        // Sets the limit on the parameter itself, also when it was found by reference, so its
        // other users see the minimum of 1 too.
        amount->setMinValue(numberFor(PARI::SEW_STITCH_COUNTER_AMOUNT, 1.0));
        addControlLink(PARI::SEW_STITCH_COUNTER_AMOUNT, linkOn(amount, false));
        observe(getControlLink(PARI::SEW_STITCH_COUNTER_AMOUNT));
        observe(findControlLink(PARI::SEW_LENGTH_CONTROL_MODE));
    } else if (const PARI::CParameterPtr mm = getProperty(PARI::SEW_MM_COUNTER_AMOUNT)) {
        addControlLink(PARI::SEW_MM_COUNTER_AMOUNT, linkOn(mm, false));
        observe(findControlLink(PARI::SEW_LENGTH_CONTROL_MODE));
        observe(findControlLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH));
    }
    return true;
}

bool CSegment::publishCounterOutputs()
{
    if (hasPropertyOrRefProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) {
        // Starts at its minimum of 1, so the first stitch counts as 1 and a reset cannot reach 0.
        addStateOutput(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP,
            linkOn(newParameter(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, 1.0, 1.0, 9999.0), false));
    } else if (hasProperty(PARI::SEW_MM_COUNTER_AMOUNT)) {
        // Starts at 0 with a range to both sides, since a length can also run in the negative
        // direction.
        addStateOutput(PARI::SEW_MM_COUNTER_AMOUNT_TEMP,
            linkOn(newParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP, 0.0, -10000.0, 10000.0), false));
        observe(findControlLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH));
    }
    return true;
}

// True as soon as the segment has its own link for the measured length; the measured value plays
// no part.
bool CSegment::lmsStep() const { return static_cast<bool>(getControlLink(PARI::SEW_LMS_CURRENT_LENGTH)); }

bool CSegment::isLengthControlSatisfied()
{
    if (isLengthMeasurementActive())
        return lmsStep();
    // With neither LMS nor the MM counter active, the stitch counter alone decides.
    if (!isMmCounterActive())
        return isStitchCounterActive();
    double sequences = 0.0;
    // With the MM counter, zero or fewer sequences left means that the measured length has to be
    // linked: 2 gives true, 0 gives lmsStep(). Without that link the answer is true.
    if (linkValue(findControlLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES), sequences))
        return sequences <= 0.0 ? lmsStep() : true;
    return true;
}

// --- the snapshot's repeat count -----------------------------------------------

std::int32_t CSegment::getRepeatCountSnapshot(double& length)
{
    length = 0.0;
    const PARI::CParameterPtr repeatCount = getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
    const bool change = hasProperty(PARI::SEW_SEGMENT_CHANGE);
    // The value of the count comes first; without a count, a segment that waits for a change key
    // starts with 10 and another with 1.
    std::int32_t count = toCount(repeatCount ? valueOf(repeatCount) : change ? 10 : 1);
    if (isManualLengthControl()) {
        // Under manual control a repeat count is shown as one pass, whatever its value.
        if (repeatCount) {
            count = 1;
        } else if (change) {
            double c = 0.0;
            operandValue(mLengthScale, c);
            double s = 0.0;
            linkValue(findControlLink(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH), s);
            if (std::fabs(c) > 0.0) {
                // A snapshot length of 30 with a scale of -2.5 gives 12 repetitions; fabs drops
                // the direction. A scale of 0 cannot be divided by, so the count is then 4 and the
                // length stays 0.
                length = std::fabs(s / c);
                count = toCount(length);
            } else {
                count = 4;
            }
        }
    }
    // While the length is measured, the snapshot shows the repetitions that
    // the measured length asks for, as the sewing of such a segment does.
    if (isLengthMeasurementActive() && hasProperty(PARI::SEW_LMS_CURRENT_LENGTH)) {
        double ratio = 0.0;
        count = toCount(computeLmsRepeatCount(ratio));
        length = std::fabs(ratio);
    }
    if (hasPropertyOrRefProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) {
        const AElement* pattern = getParent();
        // The first segment of the pattern that has a stitch amount decides for all its siblings,
        // even if it is not this one. The loop ends there also when that amount has no value, and
        // the count then stays as it was.
        for (std::int32_t i = 0; pattern != nullptr && i < pattern->getChildCount(); ++i) {
            const RcElementPtr segment = pattern->getChildByNumber(i);
            const PARI::CParameterPtr amount
                = segment ? segment->getProperty(PARI::SEW_STITCH_COUNTER_AMOUNT) : PARI::CParameterPtr();
            if (!amount)
                continue;
            if (amount.hasValue()) {
                double value = valueOf(amount);
                // With length modes, the default layer is asked for the amount, so a temporary
                // value does not change the snapshot.
                if (isLengthModeSupported())
                    layerValue(amount, PARI::LAYER_DEFAULT, value);
                count = toCount(value);
            }
            break;
        }
    }
    if (const PARI::CParameterPtr mm = getProperty(PARI::SEW_MM_COUNTER_AMOUNT)) {
        constexpr double kStep = 0.01;
        double a = 0.0;
        layerValue(mm, PARI::LAYER_DEFAULT, a);
        double e = 0.0;
        const bool scaled = getScaledExtendY(e, kStep);
        // Without length modes the linked amount replaces the default one, and the height of the
        // whole pattern stands in when the segment has no scaled extent.
        if (!isLengthModeSupported()) {
            linkValue(getControlLink(PARI::SEW_MM_COUNTER_AMOUNT), a);
            if (const AElement* pattern = getParent(); !scaled && pattern != nullptr)
                e = pattern->getBoundingRect().height();
        }
        if (e > 0.001) {
            length = std::fabs(a / e);
            // An amount of 50 over an extent of 20 gives the length 2.5 and trunc(2.5) + 1 = 3
            // passes. An exact multiple gets one more as well: 40 over 20 also gives 3.
            count = toCount(std::trunc(a / e) + 1.0);
        }
    }
    double v = 0.0;
    if (linkValue(getControlLink(PARI::SEW_SEGMENT_LENGTH), v)) {
        double e = getBoundingRect().height();
        // Without a Y scaler the height is used unscaled. A negative scale is allowed, as the sign
        // is dropped in the length below.
        if (double scale = 0.0; operandValue(getScalerY(), scale))
            e *= scale;
        if (std::fabs(e) > 0.0) {
            length = std::fabs(v / e);
            count = toCount(std::trunc(length) + 1.0);
        } else {
            // A segment without height cannot be divided into the length, so the count is 4 and
            // the length keeps what an earlier block left in it.
            count = 4;
        }
    }
    return count;
}

} // namespace USP

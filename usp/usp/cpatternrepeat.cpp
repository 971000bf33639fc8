// The pattern's repeat count and remainder, its counter programs and
// recording state, and tapering: the length split between the intro, main
// and finish segments and the angle and centre line handed to them.

#include "usp/usp/cpattern.h"

#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/crepeatconditioncounteddescending.h"
#include "usp/usp/csegment.h"
#include "usp/usp/iparameternotifier.h"
#include "usp/usp/patternvalues.h"

#include <cmath>

namespace USP {

using namespace patternvalues;

// The count comes from the live control link, not from mRepeatCountSnapshot. Combination mode
// skips the read and keeps 1, and a pattern with an initial width answers 1 whatever the link
// holds.
std::int32_t CPattern::getRepeatCountSnapshot(double&)
{
    double count = 1.0;
    if (!isCombinationMode())
        valueOf(getControlLinkParameter(PARI::SEW_PATTERN_REPEAT_COUNT), count);
    return hasInitialWidth() ? 1 : toInt(count);
}

// Links the count as an input and the remainder as an output, then builds the repeat condition
// from the two. The links have to be made first, because createRemainderCondition looks both up.
bool CPattern::linkRepeat()
{
    const PARI::CParameterPtr count = getProperty(PARI::SEW_PATTERN_REPEAT_COUNT);
    if (count.hasValue()) {
        // Written to both the User and the Temp layer before the count is read below, so a
        // remainder made here in combination mode also starts from the forced count.
        if (isCombinationMode()) {
            count->setUserValue(new PARI::CVariant(1));
            count->setTempInt(1);
        }
        const auto current = toInt(valueOr(count, 0.0));
        const auto initial = toInt(defaultOf(count));
        double maximum = 0.0;
        limitOf(count->getMaxValue(), maximum);
        controlLinkOf(count, true);
        PARI::CParameterPtr remainder = getProperty(PARI::SEW_PATTERN_REPEAT_REMAINDER);
        // A remainder is made just when the pattern has none of its own; an existing one is linked
        // with its value untouched. With a count of default 1, current 5 and maximum 99, the new
        // remainder has default 1, range 0 to 99 and Temp value 5.
        if (!remainder) {
            remainder = makeInt(PARI::SEW_PATTERN_REPEAT_REMAINDER, initial, 0, toInt(maximum));
            remainder->setTempInt(current);
        }
        stateOutputOf(remainder);
        // A clone, so that later changes to the linked count leave it alone. onRepeatCountChanged
        // uses it as the old count.
        mRepeatCountSnapshot = PARI::CParameterPtr(count->clone());
    }
    createRemainderCondition();
    // The condition is held across the install and made pending again afterwards, so it is pending
    // whatever the install step does with the pending slot.
    const RcRepeatConditionPtr pending = getPendingRepeatCondition();
    installPendingRepeatCondition();
    setPendingRepeatCondition(pending);
    return true;
}

// Without a count property nothing is made and the pending condition stays as it was.
void CPattern::createRemainderCondition()
{
    if (!hasProperty(PARI::SEW_PATTERN_REPEAT_COUNT))
        return;
    setPendingRepeatCondition(
        RcRepeatConditionPtr(new CRepeatConditionCountedDescending(getStateOutput(PARI::SEW_PATTERN_REPEAT_REMAINDER),
            getControlLink(PARI::SEW_PATTERN_REPEAT_COUNT), "PARI::SEW_PATTERN_REPEAT_REMAINDER")));
}

bool CPattern::unlinkRepeat()
{
    dropControlLink(PARI::SEW_PATTERN_REPEAT_COUNT);
    dropStateOutput(PARI::SEW_PATTERN_REPEAT_REMAINDER);
    // An empty condition is made pending before the install step, so the one built on the two
    // operands dropped above is not what gets installed.
    setPendingRepeatCondition({});
    installPendingRepeatCondition();
    return true;
}

void CPattern::publishRemainder()
{
    IParameterNotifier* notifier = getParameterNotifier();
    if (getStateOutput(PARI::SEW_PATTERN_REPEAT_REMAINDER) && notifier != nullptr)
        notifier->notifyStateOutputValue(PARI::SEW_PATTERN_REPEAT_REMAINDER);
}

// Carries the remainder over to a new count. The result is written to a clone and goes out through
// the notifier; without a notifier it is not published, but the snapshot still moves on to the new
// count.
void CPattern::onRepeatCountChanged()
{
    const PARI::CParameterPtr remainder = getStateOutputParameter(PARI::SEW_PATTERN_REPEAT_REMAINDER);
    const PARI::CParameterPtr count = getControlLinkParameter(PARI::SEW_PATTERN_REPEAT_COUNT);
    if (!remainder || !count)
        return;
    const double a = valueOr(count, 0.0);
    // Without a snapshot value the new count also stands in for the old one, so the calculation
    // sees no change.
    const double c = valueOr(mRepeatCountSnapshot, a);
    const double left = carriedRemainder(a, c, valueOr(remainder, 0.0));
    const PARI::CParameterPtr clone(remainder->clone());
    clone->setTempInt(toInt(left));
    if (IParameterNotifier* notifier = getParameterNotifier()) {
        notifier->setStateOutputValue(clone.get(), true, true, -1, -1, -1);
        notifier->notifyStateOutputValue(PARI::SEW_PATTERN_REPEAT_REMAINDER);
    }
    // Renewed only after the remainder is worked out; done earlier, old and new count would be
    // equal and the change would be lost.
    mRepeatCountSnapshot = PARI::CParameterPtr(count->clone());
    const RcOperandPtr breakAtEnd = findControlLink(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
    double value = 0.0;
    // A temporary break at the end that is still set is cleared in the Temp layer and announced.
    // One that is already 0 is neither written nor announced.
    if (breakAtEnd && breakAtEnd->getValue(value) && value != 0.0) {
        if (const PARI::CParameterPtr parameter = breakAtEnd->getParameter()) {
            parameter->setTempValue(numberLike(parameter, 0.0));
            breakAtEnd->notify();
        }
    }
}

// Counts segments that have a segment change and at least one counter amount. The test is on the
// presence of the properties, not their values, and a segment with both amounts counts once: of
// one with change and stitches, one with change and both amounts, and one with an amount but no
// change, two count.
std::int32_t CPattern::countCounterSegments() const
{
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const AElement* segment = getChildByNumber(i).get();
        if (segment != nullptr && segment->hasProperty(PARI::SEW_SEGMENT_CHANGE)
            && (segment->hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)
                || segment->hasProperty(PARI::SEW_MM_COUNTER_AMOUNT)))
            ++count;
    }
    return count;
}

bool CPattern::linkCounterProgramming()
{
    // The millimetre counter is tried only when linking the stitch counter fails. If neither can
    // be linked, there is nothing to program and the step still succeeds.
    if (!linkControlInput(PARI::SEW_STITCH_COUNTER_IS_ACTIVE) && !linkControlInput(PARI::SEW_MM_COUNTER_IS_ACTIVE))
        return true;
    const std::int32_t n = countCounterSegments();
    // The number of segments is both the starting value and the upper limit. With three such
    // segments the range is 0 to 3, and resetCounters goes back to 3 by reading that limit.
    controlLinkOf(makeInt(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, n, 0, n), true);
    return true;
}

bool CPattern::unlinkCounterProgramming()
{
    dropControlLink(PARI::SEW_STITCH_COUNTER_IS_ACTIVE);
    // Made by the link step when there is no stitch counter; it goes with
    // the others.
    dropControlLink(PARI::SEW_MM_COUNTER_IS_ACTIVE);
    dropControlLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
    return true;
}

namespace {

    void publishFinished(IParameterNotifier* notifier, bool finished)
    {
        if (notifier == nullptr)
            return;
        // The parameter is made for this one call and only carries the value to the notifier.
        const PARI::CParameterPtr state = makeBool(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, finished);
        notifier->setStateOutputValue(state.get(), true, true, -1, -1, -1);
    }

} // namespace

// Reacts only in length control modes 2 and 6. Recording is finished exactly when no sequences are
// left: 0 publishes true, 1 publishes false.
void CPattern::onCounterSequencesChanged()
{
    const PARI::CParameterPtr sequences = getControlLinkParameter(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
    const RcOperandPtr mode = findControlLink(PARI::SEW_LENGTH_CONTROL_MODE);
    double m = 0.0;
    double c = 0.0;
    if (!sequences || !mode || !mode->getValue(m) || (m != 2.0 && m != 6.0) || !valueOf(sequences, c))
        return;
    publishFinished(getParameterNotifier(), c == 0.0);
}

void CPattern::publishRecordingState()
{
    const RcOperandPtr mode = findControlLink(PARI::SEW_LENGTH_CONTROL_MODE);
    double m = 0.0;
    if (!findStateOutput(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED) || !mode)
        return;
    mode->getValue(m);
    // Mode 4 publishes nothing, so the state last published stands. Modes 0, 2, 5 and 6 publish
    // "not finished" and the remaining modes "finished".
    if (m == 4.0)
        return;
    publishFinished(getParameterNotifier(), !(m == 0.0 || m == 2.0 || m == 5.0 || m == 6.0));
}

bool CPattern::resetCounters(std::int32_t)
{
    clearRepeatFlags();
    resetSegmentState();
    if (const PARI::CParameterPtr sequences
        = getControlLinkParameter(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES)) {
        double maximum = 0.0;
        // The limit is the number of counter segments found at link time. Without a readable limit
        // the current value is kept.
        if (limitOf(sequences->getMaxValue(), maximum))
            sequences->setTempInt(toInt(maximum));
    }
    return true;
}

bool CPattern::linkTapering()
{
    if (!hasProperty(PARI::SEW_TAPERING_IS_ACTIVE))
        return true;
    linkControlInput(PARI::SEW_TAPERING_IS_ACTIVE);
    linkControlInput(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, false, true);
    linkControlInput(PARI::SEW_PATTERN_TAPERING_ANGLE, false, true);
    const PARI::CParameterPtr length = getProperty(PARI::SEW_PATTERN_TAPERING_LENGTH);
    if (!length)
        return true;
    double factor = 1.0;
    // Takes the first Y scale found among the segments. The factor is set back to 1 after each
    // miss, so a pattern without such a scale uses the plain height.
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const AElement* segment = getChildByNumber(i).get();
        if (segment != nullptr && valueOf(segment->getProperty(PARI::SEW_SEGMENT_SCALE_Y), factor))
            break;
        factor = 1.0;
    }
    if (const RcElementPtr first = getChildByNumber(0)) {
        const double height = static_cast<double>(first->getEndPoint().getY() - first->getStartPoint().getY());
        const auto unit = static_cast<float>(roundTo(height * factor, 0.01));
        length->setMinValue(new PARI::CVariant(3.0F * unit));
        // The default length becomes the nearest whole number of units, halves going up, but not
        // less than three. With a unit of 4, an initial 30 gives trunc(32 / 4) * 4 = 32, 29 gives
        // 28, and 10 gives the minimum of 12.
        const double initial = defaultOf(length);
        // A first segment without height gives no unit to fit to.
        const double fitted
            = initial > 3.0 * unit && unit != 0.0F ? std::trunc((unit * 0.5 + initial) / unit) * unit : 3.0 * unit;
        length->setDefaultValue(new PARI::CVariant(static_cast<float>(fitted)));
    }
    controlLinkOf(length, true);
    return true;
}

bool CPattern::unlinkTapering()
{
    for (PARI::PARAM_ID id : { PARI::SEW_TAPERING_IS_ACTIVE, PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
             PARI::SEW_PATTERN_TAPERING_ANGLE, PARI::SEW_PATTERN_TAPERING_LENGTH })
        dropControlLink(id);
    return true;
}

// The first and third segments must both exist and be prepared; otherwise neither the angles nor
// the lengths change. The third gets the opposite sign and a fourth the sign of the first: 30
// gives 30, -30 and 30. The second segment gets no angle here.
void CPattern::onTaperingAngleChanged()
{
    const PARI::CParameterPtr angle = getControlLinkParameter(PARI::SEW_PATTERN_TAPERING_ANGLE);
    const RcElementPtr first = getChildByNumber(0);
    const RcElementPtr third = getChildByNumber(2);
    double a = 0.0;
    if (!angle || !first || !third || !first->isPrepared() || !third->isPrepared() || !valueOf(angle, a))
        return;
    first->setTaperingAngle(a);
    third->setTaperingAngle(-a);
    if (const RcElementPtr fourth = getChildByNumber(3))
        fourth->setTaperingAngle(a);
    splitTaperingLength();
}

void CPattern::onTaperingCenterLineChanged()
{
    const PARI::CParameterPtr line = getControlLinkParameter(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION);
    double v = 0.0;
    if (!valueOf(line, v))
        return;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        if (AElement* segment = segmentAt(i, __LINE__))
            segment->setTaperingCenterLinePosition(v);
    }
    splitTaperingLength();
}

void CPattern::refreshTapering() { splitTaperingLength(); }

void CPattern::switchTapering(bool on)
{
    if (const PARI::CParameterPtr active = getControlLinkParameter(PARI::SEW_TAPERING_IS_ACTIVE))
        active->setTempBool(on);
}

// Fits length to whole units and returns true if a unit was added. The remainder is the old length
// minus the new one, so it is negative after rounding up. With unit 4, a length of 10 becomes 12
// with remainder -2, and 9 becomes 8 with remainder 1; with roundUp, 9 becomes 12. If the unit is
// unusable, length and remainder are left untouched.
bool CPattern::fitToWholeUnits(double& length, double unit, double& remainder, bool roundUp)
{
    if (unit <= 0.0)
        return false;
    const double a = roundTo(unit, 0.01);
    const double b = roundTo(length, 0.01);
    // A unit below half a hundredth rounds to nothing.
    if (a <= 0.0)
        return false;
    double n = std::trunc(b / a);
    const double left = roundTo(b - n * a, 0.01);
    bool answer = false;
    if (roundUp || a <= 2.0 * left) {
        n += 1.0;
        answer = true;
    }
    remainder = b - n * a;
    length = n * a;
    return answer;
}

// Returns the length rounded up to units of the segment's scaled Y extent, without writing it
// back: 9 with a unit of 4 gives 12. A missing length counts as 0, and without an extent the
// length is returned as read.
double CPattern::fittedSegmentLength(AElement& segment)
{
    double length = valueOr(segment.getControlLinkParameter(PARI::SEW_SEGMENT_LENGTH), 0.0);
    double unit = 0.0;
    double remainder = 0.0;
    if (segment.getScaledExtendY(unit, 0.01))
        fitToWholeUnits(length, unit, remainder, true);
    return length;
}

void CPattern::splitTaperingLength()
{
    double total = 0.0;
    const RcElementPtr intro = getChildByNumber(0);
    const RcElementPtr main = getChildByNumber(1);
    const RcElementPtr finish = getChildByNumber(2);
    if (!valueOf(getControlLinkParameter(PARI::SEW_PATTERN_TAPERING_LENGTH), total) || !intro || !main || !finish)
        return;
    RcOperandPtr target;
    if (main->getProperty(PARI::SEW_SEGMENT_LENGTH).hasValue())
        target = main->getControlLink(PARI::SEW_SEGMENT_LENGTH);
    // Tested second so that the millimetre counter wins when the main segment has both values.
    if (main->getProperty(PARI::SEW_MM_COUNTER_AMOUNT).hasValue())
        target = main->getControlLink(PARI::SEW_MM_COUNTER_AMOUNT);
    if (!target)
        return;
    const double a = fittedSegmentLength(*intro);
    const double c = fittedSegmentLength(*finish);
    const PARI::CParameterPtr parameter = target->getParameter();
    if (!parameter.hasValue())
        return;
    // The main segment gets what the fitted ends leave over: a total of 40 with ends of 9 and 9,
    // each fitted to 12, leaves 16. When nothing is left, the main segment's own scaled Y extent
    // is asked for instead.
    double mid = total - a - c;
    if (mid <= 0.0)
        main->getScaledExtendY(mid);
    const PARI::CParameterPtr clone(parameter->clone());
    clone->setTempFloat(static_cast<float>(mid));
    if (IParameterNotifier* notifier = getParameterNotifier())
        notifier->setControlLinkValue(clone.get(), true, true, -1, -1, -1, PARI::LAYER_TEMP, false);
    // The counter amount is also set directly on the linked parameter, so it is updated even
    // without a notifier.
    if (const PARI::CParameterPtr amount = main->getControlLinkParameter(PARI::SEW_MM_COUNTER_AMOUNT);
        amount.hasValue())
        amount->setTempFloat(static_cast<float>(mid));
}

// Works in two directions. In mode 6 the main length is the recorded millimetre count and the
// total is rebuilt from it: 20 with ends of 12 and 12 gives 44. In other modes the main length is
// derived from the total, which is then published with the same value.
void CPattern::recalculateTaperingLength()
{
    const PARI::CParameterPtr length = getControlLinkParameter(PARI::SEW_PATTERN_TAPERING_LENGTH);
    if (!length)
        return;
    const RcOperandPtr mode = findControlLink(PARI::SEW_LENGTH_CONTROL_MODE);
    double m = 0.0;
    const bool recording = mode && mode->getValue(m) && m == 6.0;
    double total = 0.0;
    if (!valueOf(length, total))
        return;
    const RcElementPtr intro = getChildByNumber(0);
    const RcElementPtr main = getChildByNumber(1);
    const RcElementPtr finish = getChildByNumber(2);
    if (!intro || !main || !finish || !intro->isPrepared() || !main->isPrepared() || !finish->isPrepared())
        return;
    const double a = fittedSegmentLength(*intro);
    const double c = fittedSegmentLength(*finish);
    double mid
        = recording ? valueOr(main->getStateOutputParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP), 0.0) : total - a - c;
    double unit = 0.0;
    main->getScaledExtendY(unit);
    IParameterNotifier* notifier = getParameterNotifier();
    const PARI::CParameterPtr whole(length->clone());
    // The total is taken from the full main length, before the segment length branch below
    // shortens it.
    whole->setTempFloat(static_cast<float>(mid + a + c));
    if (notifier != nullptr)
        notifier->setControlLinkValue(whole.get(), true, true, -1, -1, -1, PARI::LAYER_TEMP, false);
    if (const RcOperandPtr amount = main->getControlLink(PARI::SEW_MM_COUNTER_AMOUNT)) {
        const PARI::CParameterPtr parameter = amount->getParameter();
        if (!parameter.hasValue())
            return;
        const PARI::CParameterPtr clone(parameter->clone());
        clone->setTempFloat(static_cast<float>(mid));
        const bool applied = notifier != nullptr
            && notifier->setControlLinkValue(clone.get(), true, true, -1, -1, -1, PARI::LAYER_TEMP, false);
        // When there is no notifier or it does not accept the value, the link is given the clone
        // itself, so the new amount still takes effect.
        if (!applied)
            amount->setParameter(clone);
        if (auto* segment = dynamic_cast<CSegment*>(main.get()); segment != nullptr && recording)
            segment->announceRecordingFinished();
        return;
    }
    const PARI::CParameterPtr segmentLength = main->getControlLinkParameter(PARI::SEW_SEGMENT_LENGTH);
    if (!segmentLength.hasValue())
        return;
    // A main length that holds at least one unit is shortened by the unit less 0.1: 16 with a unit
    // of 4 is written as 12.1, while 3 is written as it is.
    if (unit <= mid)
        mid -= unit - 0.1;
    segmentLength->setTempFloat(static_cast<float>(mid));
}

} // namespace USP

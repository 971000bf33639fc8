/*
 * Walks a combination's tree of patterns, segments and actions and turns it into the commands to
 * be sewn. getNextCommand asks the creator for the next command of the element under mPosition
 * and, when that element has none left, lets walkToNextElement move the position and asks once
 * more. The layers above it add the break mode, merge origins and skips into single stitches, and
 * in getNextSewCommand look ahead for a stop and turn the stitch by the orientation angles.
 * Fetching with flag true leaves the listeners unheard and keeps its own X track, mLastXAlternate.
 * Looking ahead runs on a copy whose creator is in mode 2, so the tree's repeat conditions stay as
 * they are. rewind sets a new position and hands the creator the elements from the root down to
 * it.
 */
#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/iprocessorlistener.h"
#include "usp/usp/irepeatcondition.h"
#include "usp/usp/usptrace.h"
#include "usp/uspi/usperrors.h"

#include <cmath>

namespace USP {

namespace {

    // Gives false for no parameter, no value or a value of type 0, and then leaves out untouched,
    // so a caller's starting value survives.
    bool valueOf(const PARI::CParameterPtr& parameter, double& out)
    {
        if (!parameter)
            return false;
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        if (value == nullptr || value->getType() == 0)
            return false;
        out = value->getDouble();
        return true;
    }

    // Gives -1 where there is no pattern or no type value, so such a pattern matches none of the
    // kinds the group searches compare with.
    std::int32_t kindOf(const AElement* pattern)
    {
        double kind = -1.0;
        if (pattern == nullptr || !valueOf(pattern->getProperty(PARI::SEW_PATTERN_TYPE), kind))
            return -1;
        return static_cast<std::int32_t>(kind);
    }

    // Rounds to three decimals, so 1.23456 becomes 1.235.
    double snap(double value) { return std::round(value * 1000.0) / 1000.0; }

} // namespace

CProcessor::CCommandIterator::CCommandIterator(CProcessor* processor)
    : mCreator(false)
    , mProcessor(processor)
{
    mCreator.setProcessor(processor);
}

void CProcessor::CCommandIterator::getPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action)
{
    pattern = mPosition.getPatternNumber();
    segment = mPosition.getSegmentNumber();
    action = mPosition.getActionNumber();
}

bool CProcessor::CCommandIterator::isOnFirstAction() { return mPosition.getActionNumber() == 0; }

// False while the position is above the actions (action -1). With five children, action 4 is the
// last one; a higher index also counts as last.
bool CProcessor::CCommandIterator::isOnLastAction(bool)
{
    AElement* segment = segmentAt(mPosition);
    const std::int32_t action = mPosition.getActionNumber();
    return action >= 0 && segment != nullptr && action >= segment->getChildCount() - 1;
}

bool CProcessor::CCommandIterator::isOnFirstPattern() { return mPosition.getPatternNumber() == 0; }

// The indexes start at 0, so in a combination of three patterns this is pattern 2. Without a
// combination the answer is false.
bool CProcessor::CCommandIterator::isOnLastPattern()
{
    return mPosition.getCombination() != nullptr
        && mPosition.getPatternNumber() + 1 == mPosition.getCombination()->getChildCount();
}

// In a vertically mirrored pattern the walk begins at the last segment: with four children that is
// segment 3, otherwise segment 0.
bool CProcessor::CCommandIterator::isOnStartingSegment()
{
    AElement* pattern = patternAt(mPosition);
    if (pattern != nullptr && mirroredVertically(pattern, true))
        return mPosition.getSegmentNumber() + 1 == pattern->getChildCount();
    return mPosition.getSegmentNumber() == 0;
}

// With flag false, a pattern whose sibling link gives a value counts as ending at whichever
// segment it is on, since just one of its segments is sewn. With flag true only the place in the
// pattern counts: segment 0 if mirrored, else the last one.
bool CProcessor::CCommandIterator::isOnEndingSegment(bool flag)
{
    AElement* pattern = patternAt(mPosition);
    if (pattern == nullptr)
        return false;
    if (!flag) {
        RcOperandPtr sibling = pattern->getControlLink(PARI::SEW_PATTERN_SIBLING_INDEX);
        double value = 0.0;
        if (sibling && sibling->getValue(value))
            return true;
    }
    if (mirroredVertically(pattern, false))
        return mPosition.getSegmentNumber() == 0;
    return mPosition.getSegmentNumber() + 1 == pattern->getChildCount();
}

bool CProcessor::CCommandIterator::isOnSecondAction() { return mPosition.getActionNumber() == 1; }

// Maps moves to eMoveDualLayered and every type not listed to eSewDualLayered. The result is true
// for moves and for commands that were dual layered already, and false where a stitch was just
// converted or there is no command, so it doesn't tell whether the type changed.
bool CProcessor::CCommandIterator::makeDualLayered(CCommand* command)
{
    if (command == nullptr)
        return false;
    switch (command->getType()) {
    case eMove:
    case eStopSkipMove:
        command->setType(eMoveDualLayered);
        return true;
    case eSewDualLayered:
    case eMoveDualLayered:
        return true;
    default:
        command->setType(eSewDualLayered);
        return false;
    }
}

// An element without a repeat condition counts as not done here, while isDoneOrAbsent counts it as
// done. The choice between the two decides what happens to elements that carry no condition.
bool CProcessor::CCommandIterator::isDone(const AElement* element)
{
    const RcRepeatConditionPtr condition = repeatConditionOf(element);
    return condition && condition->isFulfilled();
}

bool CProcessor::CCommandIterator::isDoneOrAbsent(const AElement* element)
{
    const RcRepeatConditionPtr condition = repeatConditionOf(element);
    return !condition || condition->isFulfilled();
}

// Looks past following patterns of kind 31: meeting a kind 35, which starts the next group, or the
// end of the combination means the group closes here. For kinds 35, 31, 31, 35 this is true from
// pattern 1, as 2 is passed over and 3 starts a group. For 35, 31, 32 it is false from pattern 0,
// because 32 still belongs to the group.
bool CProcessor::CCommandIterator::patternClosesGroup(std::int32_t pattern) const
{
    const AElement* root = mPosition.getCombination();
    if (root == nullptr)
        return false;
    for (std::int32_t i = pattern + 1; i < root->getChildCount(); ++i) {
        const AElement* next = childOf(root, i);
        if (next == nullptr)
            continue;
        const std::int32_t kind = kindOf(next);
        if (kind == 35)
            return true;
        if (kind != 31)
            return false;
    }
    return true;
}

// Passes false on, so in a pattern with a sibling value the last action of the current segment is
// already the pattern's end.
bool CProcessor::CCommandIterator::isAtPatternEnd() { return isOnLastAction(false) && isOnEndingSegment(false); }

// The first source that has a value wins, even if that value is 0: the element's own property,
// then, outside the combination mode, the pattern's at the pattern's end and the segment's at its
// last action. Without such a property the repeat conditions and the temporary break decide, and
// they give 1 or 0.
std::int32_t CProcessor::CCommandIterator::getBreakMode(std::int32_t, std::int32_t)
{
    AElement* element = elementAt(mPosition);
    if (element == nullptr || mPosition.getActionNumber() < 0)
        return 0;
    double value = 0.0;
    if (valueOf(element->getProperty(PARI::SEW_BREAK_AT_END), value))
        return static_cast<std::int32_t>(value);
    AElement* pattern = patternAt(mPosition);
    AElement* segment = segmentAt(mPosition);
    const bool combinationMode = mProcessor->isCombinationMode();
    if (pattern != nullptr && !combinationMode && isAtPatternEnd()
        && valueOf(pattern->getProperty(PARI::SEW_BREAK_AT_END), value))
        return static_cast<std::int32_t>(value);
    if (segment != nullptr && !combinationMode && isOnLastAction(false)
        && valueOf(segment->getProperty(PARI::SEW_BREAK_AT_END), value))
        return static_cast<std::int32_t>(value);
    // The rules below apply to elements of type 4 alone; others break only through a property
    // found above.
    if (element->getType() != 4)
        return 0;
    double temporary = 0.0;
    const bool on107 = mProcessor->getOperandValue(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, temporary)
        && static_cast<std::int32_t>(temporary) != 0;
    if (combinationMode) {
        // Here the combination needs a condition of its own that is fulfilled, whereas pattern and
        // segment may do without one. Once this case applies it decides alone: a pattern or
        // segment that still repeats gives 0, even with the temporary break set.
        if (isDone(mPosition.getCombination()) && isAtPatternEnd() && patternClosesGroup(mPosition.getPatternNumber()))
            return isDoneOrAbsent(pattern) && isDoneOrAbsent(segment) ? 1 : 0;
        if (on107 && isDoneOrAbsent(pattern) && isDoneOrAbsent(segment) && isAtPatternEnd())
            return 1;
        return 0;
    }
    if (isAtPatternEnd()) {
        // A segment that still has repeats to go holds back the break, and even the temporary
        // break can't override that.
        if (segment != nullptr && segment->hasRepeatCondition()) {
            if (!isDone(segment))
                return 0;
            return on107 || isDone(pattern) ? 1 : 0;
        }
        if (isDone(pattern))
            return 1;
    }
    return on107 && isAtPatternEnd() ? 1 : 0;
}

// Searches backwards and includes the given pattern, so a pattern of kind 35 is its own group
// start. For kinds 35, 31, 32 a search from 2 gives 0. The result is -1 if there is no such
// pattern, no combination, or the given index is negative.
std::int32_t CProcessor::CCommandIterator::groupStartBefore(std::int32_t pattern) const
{
    const AElement* root = mPosition.getCombination();
    for (std::int32_t i = pattern; root != nullptr && i >= 0; --i) {
        if (kindOf(childOf(root, i)) == 35)
            return i;
    }
    return -1;
}

// Passes over patterns of kind 31 until one of kind 32 is met. From pattern 0 of 35, 31, 32 the
// answer is true already, so it can hold several patterns before the end. Unlike
// patternClosesGroup, running off the combination's end gives false, and so does an empty place,
// which counts as kind -1.
bool CProcessor::CCommandIterator::nextPatternEndsGroup() const
{
    const AElement* root = mPosition.getCombination();
    if (root == nullptr)
        return false;
    for (std::int32_t i = mPosition.getPatternNumber() + 1; i < root->getChildCount(); ++i) {
        const std::int32_t kind = kindOf(childOf(root, i));
        if (kind == 32)
            return true;
        if (kind != 31)
            return false;
    }
    return false;
}

// Leaves the element under the position with its children: on to the next
// sibling, else up and on; past the end as the depth-first step does.
AElement* CProcessor::CCommandIterator::stepOver()
{
    // A segment tries its next sibling first. An element of another level, or a last segment, goes
    // straight to the next pattern.
    const AElement* element = elementAt(mPosition);
    if (element != nullptr && element->getType() == 3) {
        if (AElement* next = mPosition.nextSegment().get())
            return next;
    }
    if (AElement* next = mPosition.nextPattern().get())
        return next;
    if (mPosition.getWrapAround())
        mPosition.selectPattern(-1);
    else
        mPosition.clear();
    return elementAt(mPosition);
}

// The rules chosen at a pattern boundary: outside the combination mode,
// unless the creator is in mode 1 or the snapshot mode is set, reaching a
// new pattern, or running past the last one, stops the walk and reports the
// pattern's end; the position
// stays on the pattern just ended, so it is sewn again. With the group walk
// a pattern of kind 31, and the group's start of kind 35, go on into the
// next one while one follows, and one of kind 32, or the last pattern of a
// group, puts the position on its group's start instead. Stepping over: in
// the combination mode a segment whose SEW_SEGMENT_REPEAT_COUNT is 1 (at
// most 10 in a row); a pattern with SEW_PATTERN_SIBLING_INDEX sews one
// segment, so reaching a further segment of it goes on to the next pattern.
AElement* CProcessor::CCommandIterator::walkToNextElement(bool lookAhead)
{
    // Raised before the step, so that the commands of the element reached next already see the
    // temporary break that getBreakMode reads. The 1 is set on a clone and handed to the
    // processor, which applies it to the temporary layer; the linked parameter isn't written to
    // here.
    if (!lookAhead && mProcessor->isGroupWalkMode() && nextPatternEndsGroup()) {
        if (RcOperandPtr link = mProcessor->getOperand(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END)) {
            if (PARI::CParameterPtr p = link->getParameter()) {
                PARI::CParameterPtr raised(p->clone());
                raised->setTempInt(1);
                mProcessor->setControlLinkValue(raised.get(), true, true, false, PARI::LAYER_TEMP);
            }
        }
    }
    // Collected before the step, because these questions are about the position being left and the
    // conditions as they stand now. A level joins only if the level below it has no repeats left:
    // the segment, then its pattern, then the combination. The segment must stay first, as the
    // repeat test below takes the front entry.
    std::vector<AElement*> ending;
    if (isOnLastAction(false) && !lookAhead) {
        AElement* segment = segmentAt(mPosition);
        AElement* pattern = patternAt(mPosition);
        ending.push_back(segment);
        if (isOnEndingSegment(false) && (segment == nullptr || isDoneOrAbsent(segment))) {
            ending.push_back(pattern);
            if (mProcessor->isCombinationMode() && patternClosesGroup(mPosition.getPatternNumber())
                && (pattern == nullptr || (isDoneOrAbsent(pattern) && isDoneOrAbsent(segment))))
                ending.push_back(mPosition.getCombination());
        }
    }
    // The step overwrites the indexes, and the code below needs the old ones to go back to a
    // repeating segment and to see whether the pattern was left.
    const std::int32_t oldPattern = mPosition.getPatternNumber();
    const std::int32_t oldSegment = mPosition.getSegmentNumber();
    mPosition.step();
    AElement* next = elementAt(mPosition);
    // The conditions move on after the step but before needsRepeat is asked, so the answer already
    // counts the pass just finished.
    for (AElement* element : ending) {
        if (element != nullptr)
            element->stepRepeatCondition();
    }
    // A segment that still repeats is walked again.
    AElement* repeating = !ending.empty() ? ending.front() : nullptr;
    if (repeating != nullptr && repeating->needsRepeat() && mPosition.getCombination() != nullptr) {
        // Action -1 puts the position on the segment itself, so its first action comes after it
        // again.
        next = mPosition.setIndexes(oldPattern, indexInParent(repeating), -1).get();
    } else {
        const bool combinationMode = mProcessor->isCombinationMode();
        for (std::int32_t skipped = 0; next != nullptr && next->getType() == 3; ++skipped) {
            AElement* pattern = patternAt(mPosition);
            // The test on oldSegment lets the pattern's first segment through: coming from the
            // pattern itself, oldSegment is -1. After segment 0 of pattern 2, a step to segment 1
            // of pattern 2 does count and moves on to pattern 3.
            const bool sibling = pattern != nullptr && oldSegment >= 0 && mPosition.getPatternNumber() == oldPattern
                && pattern->hasProperty(PARI::SEW_PATTERN_SIBLING_INDEX);
            double repeats = 0.0;
            // skipped runs from 0, so ten segments are passed over and an eleventh in a row is
            // kept, even if its count is 1. The limit also ends the loop when a wrapping position
            // would meet nothing but such segments.
            const bool single = combinationMode && skipped < 10
                && valueOf(next->getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT), repeats) && repeats == 1.0;
            // A segment stepped over is done with as one sewn.
            if ((sibling || single) && !lookAhead)
                next->onSegmentDone();
            if (sibling) {
                next = mPosition.nextPattern().get();
                if (next == nullptr) {
                    if (mPosition.getWrapAround())
                        mPosition.selectPattern(-1);
                    else
                        mPosition.clear();
                    next = elementAt(mPosition);
                }
                break;
            }
            if (!single)
                break;
            next = stepOver();
        }
    }
    if (!lookAhead && next != nullptr)
        next->onSegmentDone();
    // Cleared on each walk and set again only where the walk stops at a pattern's end. That tells
    // a null result for an ended pattern apart from a null result for a position that has run out.
    mPatternEnded = false;
    // A pattern counts as left when nothing follows, when the walk is back at an element of type
    // 1, or when it is on a pattern with another index.
    const bool leftPattern = next == nullptr || next->getType() == 1
        || (next->getType() == 2 && mPosition.getPatternNumber() != oldPattern);
    // oldPattern is -1 when the walk comes from the combination itself; entering the first pattern
    // from there ends nothing.
    if (leftPattern && oldPattern >= 0 && !mProcessor->isCombinationMode() && mCreator.getMode() != 1
        && !mProcessor->isSnapshotMode()) {
        const AElement* root = mPosition.getCombination();
        const std::int32_t kind = kindOf(childOf(root, oldPattern));
        // A group that runs to the last pattern ends there as one of kind 32 does.
        const bool followed = root != nullptr && oldPattern + 1 < root->getChildCount();
        const bool groupGoesOn = kind == 31 || kind == 35;
        if (mProcessor->isGroupWalkMode() && groupGoesOn && followed)
            return next;
        mPatternEnded = true;
        std::int32_t restart = oldPattern;
        // With kinds 35, 31, 32 the end of pattern 2 restarts at pattern 0. If no pattern of kind
        // 35 lies before it, the pattern just ended is used.
        if (mProcessor->isGroupWalkMode() && (kind == 32 || groupGoesOn) && groupStartBefore(oldPattern) >= 0)
            restart = groupStartBefore(oldPattern);
        // The same pattern sewn again goes on from its starting segment: it
        // stays the creator's pattern, so its next repeat follows on from
        // the last one as a repeated segment does, with no concatenation
        // stitch from the pattern's start point.
        const AElement* pattern = restart == oldPattern ? childOf(root, restart) : nullptr;
        if (pattern != nullptr && pattern->getChildCount() > 0) {
            const std::int32_t last = pattern->getChildCount() - 1;
            // A mirrored pattern with four segments resumes at segment 3, others at segment 0, in
            // line with isOnStartingSegment. Nothing is returned although the position is valid,
            // so the next fetch continues from here.
            mPosition.setIndexes(restart, mirroredVertically(pattern, true) ? last : 0, -1);
            return nullptr;
        }
        mPosition.setIndexes(restart, -1, -1);
        return nullptr;
    }
    return next;
}

// flag true skips both the check that the combination was processed and the listeners. ended, if
// given, receives the levels whose last action was reached.
RcCommandPtr CProcessor::CCommandIterator::getNextCommand(bool flag, bool lookAhead, CFetchFlags* ended)
{
    if (!mProcessor->isProcessed() && !flag) {
        if (mProcessor->mErrorManager != nullptr)
            mProcessor->mErrorManager->doError(USPI::eErrorCombinationNotProcessed, "CProcessor::getNextCommand()");
        // The listeners are told about the failure too, through an empty command.
        for (IProcessorListener* listener : mProcessor->mListeners)
            listener->onCommand(RcCommandPtr());
        return RcCommandPtr();
    }
    // A look-ahead copy only looks: it changes neither the tree's repeat
    // conditions nor the pattern's properties.
    const bool ahead = lookAhead || mCreator.getMode() == 2;
    RcCommandPtr command;
    // One element can give several commands, so the creator is asked again for the same element
    // before the position moves on.
    if (AElement* element = elementAt(mPosition)) {
        mCreator.setElement(element, this);
        command = mCreator.getNext(ahead, false);
    }
    // A position that points to nothing has ended: it does not start over.
    if (!command && (elementAt(mPosition) != nullptr)) {
        // The step count belongs to the element being left and has to be reset before the new
        // element gives its first command. There is one walk per call: if the new element gives
        // nothing, the call returns nothing.
        if (AElement* next = walkToNextElement(ahead)) {
            mCreator.resetStepCount();
            mCreator.setElement(next, this);
            command = mCreator.getNext(ahead, false);
        }
    }
    if (command && !flag) {
        for (IProcessorListener* listener : mProcessor->mListeners)
            listener->onCommand(command);
    }
    // The flags are only ever raised here. One stitch may be merged from several fetches that
    // share the same flags, and an end reached in an earlier fetch must not be lost in a later
    // one.
    if (command && ended != nullptr) {
        const bool lastAction = isOnLastAction(false);
        ended->segmentEnded = ended->segmentEnded || lastAction;
        ended->patternEnded = ended->patternEnded || (lastAction && isOnEndingSegment(false));
        ended->combinationEnded
            = ended->combinationEnded || (lastAction && isOnEndingSegment(false) && isOnLastPattern());
    }
    // The sum of both angles is brought down to at most 360: 200 and 190 give 390 and then 30.
    // Exactly 360 stays, and negative sums aren't shifted. A sum within 0.1 of zero leaves the
    // command's own angle in place.
    if (command) {
        double angle = 0.0, value = 0.0;
        if (mProcessor->getOperandValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
            angle += value;
        if (mProcessor->getOperandValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
            angle += value;
        if (std::fabs(angle) > 0.1) {
            while (angle > 360.0)
                angle -= 360.0;
            command->setMyOrientationAngle(angle);
        }
    }
    return command;
}

// The break mode is worked out after the fetch because getBreakMode judges the position, which the
// fetch may have moved.
RcCommandPtr CProcessor::CCommandIterator::getNextCommandAndUpdateBreak(bool flag, CFetchFlags* ended)
{
    RcCommandPtr command = getNextCommand(flag, false, ended);
    if (!command)
        return command;
    // A break mode the creator has already set is kept.
    if (command->getBreakMode() == 0 && !mCreator.forbidsBreakUpdate())
        command->setBreakMode(getBreakMode(0, 0));
    AElement* segment = segmentAt(mPosition);
    double value = 0.0;
    // For segments with fewer than three children the operand has the last word: it replaces
    // whatever mode was found before, even with 0.
    if (segment != nullptr && segment->getChildCount() < 3
        && mProcessor->getOperandValue(PARI::SEW_BREAK_AT_END, value))
        command->setBreakMode(static_cast<std::int32_t>(value));
    return command;
}

// Writes the position and the titles from the combination down to the action as warnings, then
// asserts. A level that isn't there leaves an empty title.
void CProcessor::CCommandIterator::traceVanished(const char* text, std::int32_t counter)
{
    traceText(TCSI::eTraceWarning,
        " p = " + std::to_string(mPosition.getPatternNumber()) + " s = " + std::to_string(mPosition.getSegmentNumber())
            + " a = " + std::to_string(mPosition.getActionNumber()));
    std::string titles;
    const AElement* levels[] = { mProcessor->mCombination.get(), patternAt(mPosition), segmentAt(mPosition),
        mPosition.getActionNumber() >= 0 ? elementAt(mPosition) : nullptr };
    for (std::size_t i = 0; i < std::size(levels); ++i) {
        std::string title;
        if (levels[i] != nullptr)
            levels[i]->getTitle(title);
        titles += (i == 0 ? "" : "  ") + title;
    }
    traceText(TCSI::eTraceWarning, std::string(text) + std::to_string(counter) + "  at: " + titles);
    ZEL_ASSERT(false);
}

// Folds an origin and the commands after it into one eStartSkip: a combination origin takes in
// three, a pattern origin two and a segment origin one. Other types are returned unchanged and
// nothing is fetched, so callers branch on the result.
std::int32_t CProcessor::CCommandIterator::mergeOrigin(CCommand& command, bool flag, CFetchFlags* ended)
{
    const std::int32_t type = command.getType();
    if (type != eCombinationOrigin && type != ePatternOrigin && type != eSegmentOrigin)
        return type;
    const std::int32_t merges = type == eCombinationOrigin ? 3 : (type == ePatternOrigin ? 2 : 1);
    for (std::int32_t i = 0; i < merges; ++i) {
        // The pattern start is marked before the second merge for a combination origin and before
        // the first for a pattern origin, so the mark is in place for the merges that follow.
        if ((type == eCombinationOrigin && i == 1) || (type == ePatternOrigin && i == 0))
            command.setPatternStart(true);
        RcCommandPtr next = getNextCommandAndUpdateBreak(flag, ended);
        command.accumulate(next.get());
    }
    command.setType(eStartSkip);
    return eStartSkip;
}

std::int32_t CProcessor::CCommandIterator::mergeSkipSequence(CCommand& command, bool flag, CFetchFlags* ended)
{
    std::int32_t counter = 0;
    // The type tested is that of the growing command, and within the loop only accumulate can turn
    // it into eStartSkip. The counter is compared after each merge, so a limit of 5 allows six
    // merges.
    while (command.getType() != eStartSkip && counter <= mMergeLimit) {
        RcCommandPtr next = getNextCommandAndUpdateBreak(flag, ended);
        if (!next)
            break;
        command.accumulate(next.get());
        ++counter;
        // The concatenation stitch stands for the next pattern's skip start:
        // the stitches after it are the pattern's own.
        if (next->getType() == eStopSkip && next->getConstructorFlag())
            break;
    }
    return counter;
}

void CProcessor::CCommandIterator::correctDistortion(CCommand& command) const
{
    // Both feeds are read before either is written, so each correction uses uncorrected values.
    // With ffx 2, ffy 1 and an X distortion of 0.1, FFX becomes 2.1, while the Y correction still
    // works with 2.
    const double ffx = command.getMyFFX();
    const double ffy = command.getMyFFY();
    command.setMyFFX(ffx + ffy * command.getDistortionX());
    double distortionY = 0.0;
    if (mProcessor->getOperandValue(PARI::SEW_DISTORTION_Y, distortionY))
        command.setMyFFY(ffy + (ffx + command.getMyY()) * command.getDistortionY());
}

RcCommandPtr CProcessor::CCommandIterator::makeSewCommand(RcCommandPtr command, bool flag, CFetchFlags* ended)
{
    if (!command)
        command = getNextCommandAndUpdateBreak(flag, ended);
    if (!command)
        return command;
    // A command arrives with the X it leads to, but a stitch is issued with the X it starts from.
    // So each call hands out the remembered X and keeps its own for the next: with 3 remembered
    // and a command at 5, the stitch gets 3 and 5 is kept. flag selects the track, which keeps a
    // look-ahead from shifting the real one.
    double& lastX = flag ? mLastXAlternate : mLastX;
    const double x0 = lastX;
    const std::int32_t type = mergeOrigin(*command, flag, ended);
    if (type == eStartSkip) {
        // Read before the merge, as accumulate can change the command's X.
        const double x = command->getMyX();
        command->setMyY(0.0);
        RcCommandPtr next = getNextCommandAndUpdateBreak(flag, ended);
        command->accumulate(next.get());
        // A stop directly after the start leaves no way between two points: the stitch stays at x
        // and is marked as a stitch in stitch. Its Y of -x makes X plus Y zero.
        if (command->getType() == eStopSkip) {
            command->setType(eSew);
            command->setMyX(x);
            command->setMyY(-x);
            command->setForceStitchInStitch(true);
            lastX = x;
        } else {
            // Y becomes the way from the start to the merged X. A start at 2 merged with a command
            // at 5 gives X 2 and Y 3, and 5 is remembered for the next stitch.
            command->setMyY(command->getMyX() - x);
            lastX = command->getMyX();
            command->setMyX(x);
        }
    } else if (type == eStopSkip || type == eStopSkipMove) {
        // The merge can replace the angle. The one from before belongs to the stitch's start and
        // the merged one to its end; rotate uses both when the constructor flag is set.
        const double firstAngle = command->getMyOrientationAngle();
        const std::int32_t counter = mergeSkipSequence(*command, flag, ended);
        if (!command) {
            traceVanished(type == eStopSkip
                    ? "CProcessor::CCommandIterator::makeSewCommand()  case USP::eStopSkip:    counter = "
                    : "CProcessor::CCommandIterator::makeSewCommand()  case USP::eStopSkipMove:    counter = ",
                counter);
        }
        const double mergedAngle = command->getMyOrientationAngle();
        command->setMyOrientationAngle(firstAngle);
        command->setSecondOrientationAngle(mergedAngle);
        lastX = command->getMyX();
        command->setMyX(x0);
        if (type == eStopSkipMove) {
            command->setMyY(0.0);
            command->setType(eMove);
        } else {
            command->setType(eSew);
        }
    } else {
        const double own = command->getMyX();
        command->setMyX(x0);
        lastX = own;
    }
    // Comes last because the correction of FFY reads the Y that the branches above have set.
    correctDistortion(*command);
    return command;
}

// Fetches with flag true throughout, so no listener hears of it, and unlike makeSewCommand it
// doesn't touch the remembered X values. If the creator forbids break updates, nothing is merged
// and the command only gets the distortion correction.
RcCommandPtr CProcessor::CCommandIterator::getNextUpdatedAssembledSewCommand(
    RcCommandPtr command, bool joinStop, CFetchFlags* ended)
{
    if (!command)
        command = getNextCommandAndUpdateBreak(true, ended);
    if (!command)
        return command;
    if (!mCreator.forbidsBreakUpdate()) {
        const std::int32_t type = mergeOrigin(*command, true, ended);
        if (type == eStartSkip) {
            const double x = command->getMyX();
            command->setElementIndex(0);
            command->setMyY(0.0);
            // Without joinStop the command after the start isn't fetched and remains for the next
            // call. With it, a stop is turned into a stitch at the start's X before it is merged,
            // so that accumulate sees an eSew.
            if (joinStop) {
                RcCommandPtr next = getNextCommandAndUpdateBreak(true, ended);
                if (next && next->getType() == eStopSkip) {
                    next->setType(eSew);
                    next->setMyX(x);
                }
                command->accumulate(next.get());
            }
        } else if (type == eStopSkip || type == eStopSkipMove) {
            const std::int32_t counter = mergeSkipSequence(*command, true, ended);
            if (!command) {
                traceVanished("CProcessor::CCommandIterator::getNextUpdatedAssembledSewCommand()  case USP::eStopSkip:"
                              "   und   case USP::eStopSkipMove:    counter = ",
                    counter);
            }
            command->setType(type == eStopSkipMove ? eMove : eSew);
        }
    }
    correctDistortion(*command);
    return command;
}

// The copy moves its own position and fetches with flag true, which reads mLastXAlternate; that is
// why the real X track is copied there first. Mode 2 keeps the walk from stepping the tree's
// repeat conditions. The result isn't rotated, since getNextSewCommand does that only with flag
// false.
RcCommandPtr CProcessor::CCommandIterator::peek() const
{
    CCommandIterator copy(*this);
    copy.mLastXAlternate = mLastX;
    copy.mCreator.setMode(2);
    return copy.getNextSewCommand(true);
}

void CProcessor::CCommandIterator::rotate(CCommand& command)
{
    double first = command.getMyOrientationAngle();
    double second = command.getSecondOrientationAngle();
    if (first == 0.0 && second == 0.0)
        return;
    while (first > 360.0)
        first -= 360.0;
    while (second > 360.0)
        second -= 360.0;
    const double pi = std::acos(-1.0);
    // 360 minus the angle is the same turn backwards, so an angle of 90 is computed as 270, with
    // cosine 0 and sine -1.
    const double t1 = (360.0 - first) * 2.0 * pi / 360.0;
    const double t2 = (360.0 - second) * 2.0 * pi / 360.0;
    const double x = command.getMyX();
    const double y = command.getMyY();
    double yNew = 0.0, u = 0.0;
    // Without the constructor flag one angle holds for the whole stitch, and the part of Y that
    // turns away goes to the feed: at 90 degrees a Y of 10 becomes 0 and u becomes 10, which is
    // added to FFY.
    if (!command.getConstructorFlag()) {
        yNew = y * std::cos(t1);
        u = -y * std::sin(t1);
    } else {
        // Start x is turned by the first angle and end x + y by the second, and the difference is
        // the new Y. With x 2, y 3 and angles 0 and 90, the start stays at 2 and the end falls to
        // 0, so Y is -2 and u is 5.
        yNew = std::cos(t2) * (x + y) - x * std::cos(t1);
        u = x * std::sin(t1) - std::sin(t2) * (x + y);
    }
    // Sine and cosine of angles such as 90 degrees leave tiny remainders instead of zero, and the
    // rounding removes them.
    yNew = snap(yNew);
    u = snap(u);
    const double ffx = command.getMyFFX();
    const double ffy = command.getMyFFY();
    command.setMyX(snap(x * std::cos(t1)));
    command.setMyY(yNew);
    // Both feed formulas need the old pair, so ffx and ffy were read before this first write.
    command.setMyFFX(snap(ffx * std::cos(t1) + ffy * std::sin(t1)));
    command.setMyFFY(snap(ffy * std::cos(t1) - ffx * std::sin(t1) + u));
}

RcCommandPtr CProcessor::CCommandIterator::getNextSewCommand(bool flag, CFetchFlags* ended)
{
    RcCommandPtr command = makeSewCommand(RcCommandPtr(), flag, ended);
    if (!command)
        return command;
    double skip = 0.0;
    const std::int32_t r
        = mProcessor->getOperandValue(PARI::SEW_SKIP_STITCHES_COUNT, skip) ? static_cast<std::int32_t>(skip) : 0;
    AElement* segment = segmentAt(mPosition);
    // With a skip count of 2 a segment needs at least four children for the counter to follow the
    // element index. In shorter segments the counter runs on across segments and starts over at a
    // command with the constructor flag.
    if (segment != nullptr && segment->getChildCount() > r + 1)
        mStitchCounter = std::max(0, command->getElementIndex());
    else if (command->getConstructorFlag())
        mStitchCounter = 0;
    else
        ++mStitchCounter;
    if (command->getBreakMode() == 0) {
        double fade = 1.0;
        mProcessor->getOperandValue(PARI::ZEL_FADE_DISTANCE_TO_STOP, fade);
        const std::int32_t n = static_cast<std::int32_t>(fade);
        // A distance of 4 looks three stitches ahead, 1 looks one ahead, and 0 or less doesn't
        // look at all.
        const std::int32_t k = n > 1 ? n - 1 : n;
        CCommandIterator copy(*this);
        copy.mCreator.setMode(2);
        bool breakAhead = false;
        for (std::int32_t i = 0; i < k && !breakAhead; ++i) {
            // Calls makeSewCommand and not getNextSewCommand, which would start a further
            // look-ahead for every stitch looked at. Only the break mode of the result is used.
            RcCommandPtr ahead = copy.makeSewCommand(RcCommandPtr(), true);
            if (!ahead)
                break;
            breakAhead = ahead->getBreakMode() != 0;
        }
        // A function chain's run ends with the break ahead: the chain hears
        // so while the stitches before the stop are still to come, before
        // their stop notices. The snapshot's and the updates' walks only look.
        AElement* pattern = patternAt(mPosition);
        double chain = 0.0;
        if (breakAhead && !flag && mCreator.getMode() == 0 && !mProcessor->isSnapshotMode() && pattern != nullptr
            && valueOf(pattern->getControlLinkParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE), chain) && chain != 0.0)
            pattern->resetRunState();
        if (breakAhead) {
            const bool securing = mProcessor->controlInputBool(PARI::SEW_INSERT_SECURING_STITCHES);
            // With securing stitches switched on, the creator's check must agree as well before
            // the stitch is marked as close to a stop.
            if (!securing || mCreator.securingCheck()) {
                command->setBreakMode(0);
                command->setBreakFlag(true);
            }
        }
    }
    if (!flag) {
        RcOperandPtr link107 = mProcessor->getOperand(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
        PARI::CParameterPtr p107 = link107 ? link107->getParameter() : PARI::CParameterPtr();
        double value = 0.0;
        // Raises the temporary break while a stop is near, unless it is 1 already. mMarker107
        // remembers that this iterator raised it, so the branch below clears only its own value
        // and leaves one set elsewhere alone. It clears once the stitch carries a break mode or is
        // no longer marked. Fetches with flag true leave the parameter alone.
        if (command->getBreakFlag() && p107 && !(valueOf(p107, value) && value == 1.0)) {
            p107->setTempInt(1);
            link107->notify();
            mMarker107 = true;
        } else if ((!command->getBreakFlag() || command->getBreakMode() != 0) && mMarker107 && p107) {
            mMarker107 = false;
            p107->clearTempValue();
            link107->notify();
        }
    }
    double kind = 0.0;
    // Has to come before makeDualLayered, which then turns this eMove into eMoveDualLayered; the
    // other way round the command would stay a plain move.
    if (valueOf(mProcessor->getStateOutputParameter(PARI::SEW_PATTERN_TYPE), kind) && kind == 44.0
        && command->getConstructorFlag())
        command->setType(eMove);
    makeDualLayered(command.get());
    if (!flag) {
        double angle = 0.0, value = 0.0;
        if (mProcessor->getOperandValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
            angle += value;
        if (mProcessor->getOperandValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
            angle += value;
        // Only a command at action 0 may keep separate start and end angles. For the others both
        // are set to the current sum, and rotate takes its branch for a single angle.
        if (command->getConstructorFlag() && mPosition.getActionNumber() != 0)
            command->setConstructorFlag(false);
        if (!command->getConstructorFlag()) {
            command->setMyOrientationAngle(angle);
            command->setSecondOrientationAngle(angle);
        }
        rotate(*command);
    }
    return command;
}

// Returns false if the new position points to no element. mPosition has changed by then and,
// unless quiet, so have the stitch counter and the range fitter. quiet leaves out those two, the
// group restart, the scope notice and the counter update, but the creator is still prepared.
bool CProcessor::CCommandIterator::rewind(
    std::int32_t pattern, std::int32_t segment, std::int32_t action, bool quiet, std::int32_t arg)
{
    // Copied before the indexes change, because the group search and the scope notice need the
    // place being left.
    const CElementPointer old = mPosition;
    if (!quiet) {
        mStitchCounter = 0;
        double xMin = -10000.0, xMax = 10000.0, ffxMin = -1.0, ffxMax = 1.0, ffyMin = -6.0, ffyMax = 6.0;
        mProcessor->getOperandRange(PARI::SEW_MACHINE_RANGE_X, xMin, xMax);
        mProcessor->getOperandRange(PARI::SEW_MACHINE_RANGE_FFX, ffxMin, ffxMax);
        mProcessor->getOperandRange(PARI::SEW_MACHINE_RANGE_Y, ffyMin, ffyMax);
        mProcessor->configureRangeFitter(xMin, xMax, ffxMin, ffxMax, ffyMin, ffyMax);
    }
    mPosition.setIndexes(pattern, segment, action);
    // Going back to the start in the combination mode means the start of the current group, not of
    // the whole combination. With kinds 35, 31, 35, 31 and old pattern 3, the position goes to
    // pattern 2. Without a group start it is cleared. The combination's repeats begin anew either
    // way.
    if (!quiet && pattern == -1 && patternAt(old) != nullptr && mCreator.getMode() != 1 && !mProcessor->isSnapshotMode()
        && mProcessor->isCombinationMode()) {
        const std::int32_t start = groupStartBefore(old.getPatternNumber());
        if (start >= 0)
            mPosition.setIndexes(start, -1, -1);
        else
            mPosition.clear();
        mProcessor->mCombination->resetRepeatCondition();
    }
    AElement* element = elementAt(mPosition);
    if (element == nullptr)
        return false;
    if (!quiet) {
        mProcessor->notifyScopeChange(old, mPosition);
        // The counter update stands first in the condition so that it runs even without an error
        // manager. If it fails, that gives a warning at most, and the rewind goes on.
        if (!mProcessor->mCombination->updateCountersInTree(true, false, arg) && mProcessor->mErrorManager != nullptr) {
            std::string title;
            element->getTitle(title);
            mProcessor->mErrorManager->doWarning(
                USPI::eWarningRewindIncomplete, ("CProcessor::rewind()   " + title).c_str());
        }
    }
    mCreator.setCombinationMode(mProcessor->isCombinationMode());
    double minX = -10000.0, maxX = 10000.0;
    mProcessor->getFabricFeedXRange(minX, maxX);
    mCreator.setFabricFeedXRange(minX, maxX);
    // Each parent is inserted at the front, so the creator receives the combination first and the
    // target element last, in the order a walk down the tree would give them.
    std::vector<AElement*> chain;
    for (AElement* e = element; e != nullptr; e = e->getParent())
        chain.insert(chain.begin(), e);
    for (AElement* e : chain)
        mCreator.setElement(e, this);
    // The element at the new position gives its command next.
    mCreator.resetStepCount();
    return true;
}

} // namespace USP

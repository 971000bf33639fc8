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

std::int32_t kindOf(const AElement* pattern)
{
    double kind = -1.0;
    if (pattern == nullptr || !valueOf(pattern->getProperty(PARI::SEW_PATTERN_TYPE), kind))
        return -1;
    return static_cast<std::int32_t>(kind);
}

double snap(double value) { return std::round(value * 1000.0) / 1000.0; }

} // namespace

CProcessor::CCommandIterator::CCommandIterator(CProcessor* processor) : m_creator(false), m_processor(processor)
{
    m_creator.setProcessor(processor);
}

void CProcessor::CCommandIterator::getPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action)
{
    pattern = m_position.getPatternNumber();
    segment = m_position.getSegmentNumber();
    action = m_position.getActionNumber();
}

bool CProcessor::CCommandIterator::isOnFirstAction() { return m_position.getActionNumber() == 0; }

bool CProcessor::CCommandIterator::isOnLastAction(bool)
{
    AElement* segment = segmentAt(m_position);
    const std::int32_t action = m_position.getActionNumber();
    return action >= 0 && segment != nullptr && action >= segment->getChildCount() - 1;
}

bool CProcessor::CCommandIterator::isOnFirstPattern() { return m_position.getPatternNumber() == 0; }

bool CProcessor::CCommandIterator::isOnLastPattern()
{
    return m_position.getCombination() != nullptr &&
           m_position.getPatternNumber() + 1 == m_position.getCombination()->getChildCount();
}

bool CProcessor::CCommandIterator::isOnStartingSegment()
{
    AElement* pattern = patternAt(m_position);
    if (pattern != nullptr && mirroredVertically(pattern, true))
        return m_position.getSegmentNumber() + 1 == pattern->getChildCount();
    return m_position.getSegmentNumber() == 0;
}

bool CProcessor::CCommandIterator::isOnEndingSegment(bool flag)
{
    AElement* pattern = patternAt(m_position);
    if (pattern == nullptr)
        return false;
    if (!flag) {
        RcOperandPtr sibling = pattern->getControlLink(PARI::SEW_PATTERN_SIBLING_INDEX);
        double value = 0.0;
        if (sibling && sibling->getValue(value))
            return true;
    }
    if (mirroredVertically(pattern, false))
        return m_position.getSegmentNumber() == 0;
    return m_position.getSegmentNumber() + 1 == pattern->getChildCount();
}

bool CProcessor::CCommandIterator::isOnSecondAction() { return m_position.getActionNumber() == 1; }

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

bool CProcessor::CCommandIterator::patternClosesGroup(std::int32_t pattern) const
{
    const AElement* root = m_position.getCombination();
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

bool CProcessor::CCommandIterator::isAtPatternEnd() { return isOnLastAction(false) && isOnEndingSegment(false); }

std::int32_t CProcessor::CCommandIterator::getBreakMode(std::int32_t, std::int32_t)
{
    AElement* element = elementAt(m_position);
    if (element == nullptr || m_position.getActionNumber() < 0)
        return 0;
    double value = 0.0;
    if (valueOf(element->getProperty(PARI::SEW_BREAK_AT_END), value))
        return static_cast<std::int32_t>(value);
    AElement* pattern = patternAt(m_position);
    AElement* segment = segmentAt(m_position);
    const bool combinationMode = m_processor->isCombinationMode();
    if (pattern != nullptr && !combinationMode && isAtPatternEnd() &&
        valueOf(pattern->getProperty(PARI::SEW_BREAK_AT_END), value))
        return static_cast<std::int32_t>(value);
    if (segment != nullptr && !combinationMode && isOnLastAction(false) &&
        valueOf(segment->getProperty(PARI::SEW_BREAK_AT_END), value))
        return static_cast<std::int32_t>(value);
    if (element->getType() != 4)
        return 0;
    double temporary = 0.0;
    const bool on107 = m_processor->getOperandValue(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, temporary) &&
                       static_cast<std::int32_t>(temporary) != 0;
    if (combinationMode) {
        if (isDone(m_position.getCombination()) && isAtPatternEnd() && patternClosesGroup(m_position.getPatternNumber()))
            return isDoneOrAbsent(pattern) && isDoneOrAbsent(segment) ? 1 : 0;
        if (on107 && isDoneOrAbsent(pattern) && isDoneOrAbsent(segment) && isAtPatternEnd())
            return 1;
        return 0;
    }
    if (isAtPatternEnd()) {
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

std::int32_t CProcessor::CCommandIterator::groupStartBefore(std::int32_t pattern) const
{
    const AElement* root = m_position.getCombination();
    for (std::int32_t i = pattern; root != nullptr && i >= 0; --i) {
        if (kindOf(childOf(root, i)) == 35)
            return i;
    }
    return -1;
}

bool CProcessor::CCommandIterator::nextPatternEndsGroup() const
{
    const AElement* root = m_position.getCombination();
    if (root == nullptr)
        return false;
    for (std::int32_t i = m_position.getPatternNumber() + 1; i < root->getChildCount(); ++i) {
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
    const AElement* element = elementAt(m_position);
    if (element != nullptr && element->getType() == 3) {
        if (AElement* next = m_position.nextSegment().get())
            return next;
    }
    if (AElement* next = m_position.nextPattern().get())
        return next;
    if (m_position.getWrapAround())
        m_position.selectPattern(-1);
    else
        m_position.clear();
    return elementAt(m_position);
}

// The rules chosen at a pattern boundary: outside the combination mode,
// unless the creator is in mode 1 or the snapshot mode is set, reaching a
// new pattern, or running past the last one, stops the walk and reports the
// pattern's end; the position
// stays on the pattern just ended, so it is sewn again. With the group walk
// a pattern of kind 31, and the group's start of kind 35, go on into the
// next one, and one of kind 32 puts the position on its group's start
// instead. Stepping over: in
// the combination mode a segment whose SEW_SEGMENT_REPEAT_COUNT is 1 (at
// most 10 in a row); a pattern with SEW_PATTERN_SIBLING_INDEX sews one
// segment, so reaching a further segment of it goes on to the next pattern.
AElement* CProcessor::CCommandIterator::walkToNextElement(bool lookAhead)
{
    if (!lookAhead && m_processor->isGroupWalkMode() && nextPatternEndsGroup()) {
        if (RcOperandPtr link = m_processor->getOperand(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END)) {
            if (PARI::CParameterPtr p = link->getParameter()) {
                PARI::CParameterPtr raised(p->clone());
                raised->setTempInt(1);
                m_processor->setControlLinkValue(raised.get(), true, true, false, PARI::LAYER_TEMP);
            }
        }
    }
    std::vector<AElement*> ending;
    if (isOnLastAction(false) && !lookAhead) {
        AElement* segment = segmentAt(m_position);
        AElement* pattern = patternAt(m_position);
        ending.push_back(segment);
        if (isOnEndingSegment(false) && (segment == nullptr || isDoneOrAbsent(segment))) {
            ending.push_back(pattern);
            if (m_processor->isCombinationMode() && patternClosesGroup(m_position.getPatternNumber()) &&
                (pattern == nullptr || (isDoneOrAbsent(pattern) && isDoneOrAbsent(segment))))
                ending.push_back(m_position.getCombination());
        }
    }
    const std::int32_t oldPattern = m_position.getPatternNumber();
    const std::int32_t oldSegment = m_position.getSegmentNumber();
    m_position.step();
    AElement* next = elementAt(m_position);
    for (AElement* element : ending) {
        if (ICompiledLevel* level = levelOf(element))
            level->stepRepeatCondition();
    }
    // A segment that still repeats is walked again.
    AElement* repeating = !ending.empty() ? ending.front() : nullptr;
    if (repeating != nullptr && repeating->needsRepeat() && m_position.getCombination() != nullptr) {
        next = m_position.setIndexes(oldPattern, indexInParent(repeating), -1).get();
    } else {
        const bool combinationMode = m_processor->isCombinationMode();
        for (std::int32_t skipped = 0; next != nullptr && next->getType() == 3; ++skipped) {
            AElement* pattern = patternAt(m_position);
            const bool sibling = pattern != nullptr && oldSegment >= 0 &&
                                 m_position.getPatternNumber() == oldPattern &&
                                 pattern->hasProperty(PARI::SEW_PATTERN_SIBLING_INDEX);
            double repeats = 0.0;
            const bool single = combinationMode && skipped < 10 &&
                                valueOf(next->getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT), repeats) && repeats == 1.0;
            if (sibling) {
                next = m_position.nextPattern().get();
                if (next == nullptr) {
                    if (m_position.getWrapAround())
                        m_position.selectPattern(-1);
                    else
                        m_position.clear();
                    next = elementAt(m_position);
                }
                break;
            }
            if (!single)
                break;
            next = stepOver();
        }
    }
    if (!lookAhead) {
        if (ICompiledLevel* level = levelOf(next))
            level->onSegmentDone();
    }
    m_patternEnded = false;
    const bool leftPattern = next == nullptr || next->getType() == 1 ||
                             (next->getType() == 2 && m_position.getPatternNumber() != oldPattern);
    if (leftPattern && oldPattern >= 0 && !m_processor->isCombinationMode() && m_creator.getMode() != 1 &&
        !m_processor->isSnapshotMode()) {
        const std::int32_t kind = kindOf(childOf(m_position.getCombination(), oldPattern));
        if (m_processor->isGroupWalkMode() && (kind == 31 || kind == 35))
            return next;
        m_patternEnded = true;
        std::int32_t restart = oldPattern;
        if (m_processor->isGroupWalkMode() && kind == 32 && groupStartBefore(oldPattern) >= 0)
            restart = groupStartBefore(oldPattern);
        m_position.setIndexes(restart, -1, -1);
        return nullptr;
    }
    return next;
}

RcCommandPtr CProcessor::CCommandIterator::getNextCommand(bool flag, bool lookAhead, CFetchFlags* ended)
{
    if (!m_processor->isProcessed() && !flag) {
        if (m_processor->m_errorManager != nullptr)
            m_processor->m_errorManager->doError(USPI::eErrorCombinationNotProcessed, "CProcessor::getNextCommand()");
        for (IProcessorListener* listener : m_processor->m_listeners)
            listener->onCommand(RcCommandPtr());
        return RcCommandPtr();
    }
    // A look-ahead copy only looks: it changes neither the tree's repeat
    // conditions nor the pattern's properties.
    const bool ahead = lookAhead || m_creator.getMode() == 2;
    RcCommandPtr command;
    if (AElement* element = elementAt(m_position)) {
        m_creator.setElement(element, this);
        command = m_creator.getNext(ahead, false);
    }
    // A position that points to nothing has ended: it does not start over.
    if (!command && (elementAt(m_position) != nullptr)) {
        if (AElement* next = walkToNextElement(ahead)) {
            m_creator.resetStepCount();
            m_creator.setElement(next, this);
            command = m_creator.getNext(ahead, false);
        }
    }
    if (command && !flag) {
        for (IProcessorListener* listener : m_processor->m_listeners)
            listener->onCommand(command);
    }
    if (command && ended != nullptr) {
        const bool lastAction = isOnLastAction(false);
        ended->segmentEnded = ended->segmentEnded || lastAction;
        ended->patternEnded = ended->patternEnded || (lastAction && isOnEndingSegment(false));
        ended->combinationEnded = ended->combinationEnded || (lastAction && isOnEndingSegment(false) && isOnLastPattern());
    }
    if (command) {
        double angle = 0.0, value = 0.0;
        if (m_processor->getOperandValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
            angle += value;
        if (m_processor->getOperandValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
            angle += value;
        if (std::fabs(angle) > 0.1) {
            while (angle > 360.0)
                angle -= 360.0;
            command->setMyOrientationAngle(angle);
        }
    }
    return command;
}

RcCommandPtr CProcessor::CCommandIterator::getNextCommandAndUpdateBreak(bool flag, CFetchFlags* ended)
{
    RcCommandPtr command = getNextCommand(flag, false, ended);
    if (!command)
        return command;
    if (command->getBreakMode() == 0 && !m_creator.forbidsBreakUpdate())
        command->setBreakMode(getBreakMode(0, 0));
    AElement* segment = segmentAt(m_position);
    double value = 0.0;
    if (segment != nullptr && segment->getChildCount() < 3 &&
        m_processor->getOperandValue(PARI::SEW_BREAK_AT_END, value))
        command->setBreakMode(static_cast<std::int32_t>(value));
    return command;
}

void CProcessor::CCommandIterator::traceVanished(const char* text, std::int32_t counter)
{
    traceText(TCSI::eTraceWarning, " p = " + std::to_string(m_position.getPatternNumber()) + " s = " +
                                       std::to_string(m_position.getSegmentNumber()) + " a = " +
                                       std::to_string(m_position.getActionNumber()));
    traceText(TCSI::eTraceWarning, std::string(text) + std::to_string(counter) + "  at: ");
    ZEL_ASSERT(false);
}

std::int32_t CProcessor::CCommandIterator::mergeOrigin(CCommand& command, bool flag, CFetchFlags* ended)
{
    const std::int32_t type = command.getType();
    if (type != eCombinationOrigin && type != ePatternOrigin && type != eSegmentOrigin)
        return type;
    const std::int32_t merges = type == eCombinationOrigin ? 3 : (type == ePatternOrigin ? 2 : 1);
    for (std::int32_t i = 0; i < merges; ++i) {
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
    while (command.getType() != eStartSkip && counter <= m_mergeLimit) {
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
    const double ffx = command.getMyFFX();
    const double ffy = command.getMyFFY();
    command.setMyFFX(ffx + ffy * command.getDistortionX());
    double distortionY = 0.0;
    if (m_processor->getOperandValue(PARI::SEW_DISTORTION_Y, distortionY))
        command.setMyFFY(ffy + (ffx + command.getMyY()) * command.getDistortionY());
}

RcCommandPtr CProcessor::CCommandIterator::makeSewCommand(RcCommandPtr command, bool flag, CFetchFlags* ended)
{
    if (!command)
        command = getNextCommandAndUpdateBreak(flag, ended);
    if (!command)
        return command;
    double& lastX = flag ? m_lastXAlternate : m_lastX;
    const double x0 = lastX;
    const std::int32_t type = mergeOrigin(*command, flag, ended);
    if (type == eStartSkip) {
        const double x = command->getMyX();
        command->setMyY(0.0);
        RcCommandPtr next = getNextCommandAndUpdateBreak(flag, ended);
        command->accumulate(next.get());
        if (command->getType() == eStopSkip) {
            command->setType(eSew);
            command->setMyX(x);
            command->setMyY(-x);
            command->setForceStitchInStitch(true);
            lastX = x;
        } else {
            command->setMyY(command->getMyX() - x);
            lastX = command->getMyX();
            command->setMyX(x);
        }
    } else if (type == eStopSkip || type == eStopSkipMove) {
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
    correctDistortion(*command);
    return command;
}

RcCommandPtr CProcessor::CCommandIterator::getNextUpdatedAssembledSewCommand(RcCommandPtr command, bool joinStop,
                                                                            CFetchFlags* ended)
{
    if (!command)
        command = getNextCommandAndUpdateBreak(true, ended);
    if (!command)
        return command;
    if (!m_creator.forbidsBreakUpdate()) {
        const std::int32_t type = mergeOrigin(*command, true, ended);
        if (type == eStartSkip) {
            const double x = command->getMyX();
            command->setElementIndex(0);
            command->setMyY(0.0);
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

RcCommandPtr CProcessor::CCommandIterator::peek() const
{
    CCommandIterator copy(*this);
    copy.m_lastXAlternate = m_lastX;
    copy.m_creator.setMode(2);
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
    const double t1 = (360.0 - first) * 2.0 * pi / 360.0;
    const double t2 = (360.0 - second) * 2.0 * pi / 360.0;
    const double x = command.getMyX();
    const double y = command.getMyY();
    double yNew = 0.0, u = 0.0;
    if (!command.getConstructorFlag()) {
        yNew = y * std::cos(t1);
        u = -y * std::sin(t1);
    } else {
        yNew = std::cos(t2) * (x + y) - x * std::cos(t1);
        u = x * std::sin(t1) - std::sin(t2) * (x + y);
    }
    yNew = snap(yNew);
    u = snap(u);
    const double ffx = command.getMyFFX();
    const double ffy = command.getMyFFY();
    command.setMyX(snap(x * std::cos(t1)));
    command.setMyY(yNew);
    command.setMyFFX(snap(ffx * std::cos(t1) + ffy * std::sin(t1)));
    command.setMyFFY(snap(ffy * std::cos(t1) - ffx * std::sin(t1) + u));
}

RcCommandPtr CProcessor::CCommandIterator::getNextSewCommand(bool flag, CFetchFlags* ended)
{
    RcCommandPtr command = makeSewCommand(RcCommandPtr(), flag, ended);
    if (!command)
        return command;
    double skip = 0.0;
    const std::int32_t r = m_processor->getOperandValue(PARI::SEW_SKIP_STITCHES_COUNT, skip)
                               ? static_cast<std::int32_t>(skip)
                               : 0;
    AElement* segment = segmentAt(m_position);
    if (segment != nullptr && segment->getChildCount() > r + 1)
        m_stitchCounter = std::max(0, command->getElementIndex());
    else if (command->getConstructorFlag())
        m_stitchCounter = 0;
    else
        ++m_stitchCounter;
    if (command->getBreakMode() == 0) {
        double fade = 1.0;
        m_processor->getOperandValue(PARI::ZEL_FADE_DISTANCE_TO_STOP, fade);
        const std::int32_t n = static_cast<std::int32_t>(fade);
        const std::int32_t k = n > 1 ? n - 1 : n;
        CCommandIterator copy(*this);
        copy.m_creator.setMode(2);
        bool breakAhead = false;
        for (std::int32_t i = 0; i < k && !breakAhead; ++i) {
            RcCommandPtr ahead = copy.makeSewCommand(RcCommandPtr(), true);
            if (!ahead)
                break;
            breakAhead = ahead->getBreakMode() != 0;
        }
        if (breakAhead) {
            const bool securing = m_processor->controlInputBool(PARI::SEW_INSERT_SECURING_STITCHES);
            if (!securing || m_creator.securingCheck()) {
                command->setBreakMode(0);
                command->setBreakFlag(true);
            }
        }
    }
    if (!flag) {
        RcOperandPtr link107 = m_processor->getOperand(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
        PARI::CParameterPtr p107 = link107 ? link107->getParameter() : PARI::CParameterPtr();
        double value = 0.0;
        if (command->getBreakFlag() && p107 && !(valueOf(p107, value) && value == 1.0)) {
            p107->setTempInt(1);
            link107->notify();
            m_marker107 = true;
        } else if ((!command->getBreakFlag() || command->getBreakMode() != 0) && m_marker107 && p107) {
            m_marker107 = false;
            p107->clearTempValue();
            link107->notify();
        }
    }
    double kind = 0.0;
    if (valueOf(m_processor->getStateOutputParameter(PARI::SEW_PATTERN_TYPE), kind) && kind == 44.0 &&
        command->getConstructorFlag())
        command->setType(eMove);
    makeDualLayered(command.get());
    if (!flag) {
        double angle = 0.0, value = 0.0;
        if (m_processor->getOperandValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
            angle += value;
        if (m_processor->getOperandValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
            angle += value;
        if (command->getConstructorFlag() && m_position.getActionNumber() != 0)
            command->setConstructorFlag(false);
        if (!command->getConstructorFlag()) {
            command->setMyOrientationAngle(angle);
            command->setSecondOrientationAngle(angle);
        }
        rotate(*command);
    }
    return command;
}

bool CProcessor::CCommandIterator::rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                                          bool quiet, std::int32_t arg)
{
    const CElementPointer old = m_position;
    if (!quiet) {
        m_stitchCounter = 0;
        double xMin = -10000.0, xMax = 10000.0, ffxMin = -1.0, ffxMax = 1.0, ffyMin = -6.0, ffyMax = 6.0;
        m_processor->getOperandRange(PARI::SEW_MACHINE_RANGE_X, xMin, xMax);
        m_processor->getOperandRange(PARI::SEW_MACHINE_RANGE_FFX, ffxMin, ffxMax);
        m_processor->getOperandRange(PARI::SEW_MACHINE_RANGE_Y, ffyMin, ffyMax);
        m_processor->configureRangeFitter(xMin, xMax, ffxMin, ffxMax, ffyMin, ffyMax);
    }
    m_position.setIndexes(pattern, segment, action);
    if (!quiet && pattern == -1 && patternAt(old) != nullptr && m_creator.getMode() != 1 &&
        !m_processor->isSnapshotMode() && m_processor->isCombinationMode()) {
        const std::int32_t start = groupStartBefore(old.getPatternNumber());
        if (start >= 0)
            m_position.setIndexes(start, -1, -1);
        else
            m_position.clear();
        m_processor->m_combination->resetRepeatCondition();
    }
    AElement* element = elementAt(m_position);
    if (element == nullptr)
        return false;
    if (!quiet) {
        m_processor->notifyScopeChange(old, m_position);
        ICompiledLevel* level = levelOf(m_processor->m_combination.get());
        if (level != nullptr && !level->rewindTree(arg) && m_processor->m_errorManager != nullptr) {
            std::string title;
            element->getTitle(title);
            m_processor->m_errorManager->doWarning(USPI::eWarningRewindIncomplete, ("CProcessor::rewind()   " + title).c_str());
        }
    }
    m_creator.setCombinationMode(m_processor->isCombinationMode());
    double minX = -10000.0, maxX = 10000.0;
    m_processor->getFabricFeedXRange(minX, maxX);
    m_creator.setFabricFeedXRange(minX, maxX);
    std::vector<AElement*> chain;
    for (AElement* e = element; e != nullptr; e = e->getParent())
        chain.insert(chain.begin(), e);
    for (AElement* e : chain)
        m_creator.setElement(e, this);
    // The element at the new position gives its command next.
    m_creator.resetStepCount();
    return true;
}

} // namespace USP

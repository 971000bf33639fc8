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

std::int32_t kindOf(const ICompiledElement* pattern)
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
    pattern = m_position.pattern;
    segment = m_position.segment;
    action = m_position.action;
}

bool CProcessor::CCommandIterator::isOnFirstAction() { return m_position.action == 0; }

bool CProcessor::CCommandIterator::isOnLastAction(bool)
{
    ICompiledElement* segment = m_position.segmentElement();
    return m_position.action >= 0 && segment != nullptr && m_position.action >= segment->getChildCount() - 1;
}

bool CProcessor::CCommandIterator::isOnFirstPattern() { return m_position.pattern == 0; }

bool CProcessor::CCommandIterator::isOnLastPattern()
{
    return m_position.root != nullptr && m_position.pattern + 1 == m_position.root->getChildCount();
}

bool CProcessor::CCommandIterator::isOnStartingSegment()
{
    ICompiledElement* pattern = m_position.patternElement();
    if (pattern != nullptr && pattern->runsBackwards())
        return m_position.segment + 1 == pattern->getChildCount();
    return m_position.segment == 0;
}

bool CProcessor::CCommandIterator::isOnEndingSegment(bool flag)
{
    ICompiledElement* pattern = m_position.patternElement();
    if (pattern == nullptr)
        return false;
    if (!flag) {
        RcOperandPtr sibling = pattern->getControlLink(PARI::SEW_PATTERN_SIBLING_INDEX);
        double value = 0.0;
        if (sibling && sibling->getValue(value))
            return true;
    }
    if (pattern->runsBackwards())
        return m_position.segment == 0;
    return m_position.segment + 1 == pattern->getChildCount();
}

bool CProcessor::CCommandIterator::isOnSecondAction() { return m_position.action == 1; }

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

bool CProcessor::CCommandIterator::isDone(const ICompiledElement* element)
{
    IRepeatCondition* condition = element != nullptr ? element->getRepeatCondition() : nullptr;
    return condition != nullptr && condition->isFulfilled();
}

bool CProcessor::CCommandIterator::isDoneOrAbsent(const ICompiledElement* element)
{
    IRepeatCondition* condition = element != nullptr ? element->getRepeatCondition() : nullptr;
    return condition == nullptr || condition->isFulfilled();
}

bool CProcessor::CCommandIterator::patternClosesGroup(std::int32_t pattern) const
{
    const ICompiledElement* root = m_position.root;
    if (root == nullptr)
        return false;
    for (std::int32_t i = pattern + 1; i < root->getChildCount(); ++i) {
        const ICompiledElement* next = root->getChildByNumber(i);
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
    ICompiledElement* element = m_position.element();
    if (element == nullptr || m_position.action < 0)
        return 0;
    double value = 0.0;
    if (valueOf(element->getProperty(PARI::SEW_BREAK_AT_END), value))
        return static_cast<std::int32_t>(value);
    ICompiledElement* pattern = m_position.patternElement();
    ICompiledElement* segment = m_position.segmentElement();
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
        if (isDone(m_position.root) && isAtPatternEnd() && patternClosesGroup(m_position.pattern))
            return isDoneOrAbsent(pattern) && isDoneOrAbsent(segment) ? 1 : 0;
        if (on107 && isDoneOrAbsent(pattern) && isDoneOrAbsent(segment) && isAtPatternEnd())
            return 1;
        return 0;
    }
    if (isAtPatternEnd()) {
        if (segment != nullptr && segment->getRepeatCondition() != nullptr) {
            if (!isDone(segment))
                return 0;
            return on107 || isDone(pattern) ? 1 : 0;
        }
        if (isDone(pattern))
            return 1;
    }
    return on107 && isAtPatternEnd() ? 1 : 0;
}

// The chosen stop rule at a pattern boundary: outside the combination mode,
// unless the creator is in mode 1 or the snapshot mode is set, the walk stops
// on reaching a new pattern and reports the pattern's end.
ICompiledElement* CProcessor::CCommandIterator::walkToNextElement(bool lookAhead)
{
    std::vector<ICompiledElement*> ending;
    if (isOnLastAction(false) && !lookAhead) {
        ICompiledElement* segment = m_position.segmentElement();
        ICompiledElement* pattern = m_position.patternElement();
        ending.push_back(segment);
        if (isOnEndingSegment(false) && (segment == nullptr || isDoneOrAbsent(segment))) {
            ending.push_back(pattern);
            if (m_processor->isCombinationMode() && patternClosesGroup(m_position.pattern) &&
                (pattern == nullptr || (isDoneOrAbsent(pattern) && isDoneOrAbsent(segment))))
                ending.push_back(m_position.root);
        }
    }
    const std::int32_t oldPattern = m_position.pattern;
    ICompiledElement* next = m_position.step();
    for (ICompiledElement* element : ending) {
        if (element != nullptr)
            element->stepRepeatCondition();
    }
    // A segment that still repeats is walked again.
    ICompiledElement* repeating = !ending.empty() ? ending.front() : nullptr;
    if (repeating != nullptr && repeating->needsRepeat() && m_position.root != nullptr) {
        m_position.pattern = oldPattern;
        m_position.segment = repeating->getIndexInParent();
        m_position.action = -1;
        next = m_position.element();
    }
    if (next != nullptr && !lookAhead)
        next->onSegmentDone();
    m_patternEnded = false;
    if (next != nullptr && next->getType() == 2 && oldPattern >= 0 && m_position.pattern != oldPattern &&
        !m_processor->isCombinationMode() && m_creator.getMode() != 1 && !m_processor->isSnapshotMode()) {
        m_patternEnded = true;
        m_position.pattern = oldPattern;
        return nullptr;
    }
    return next;
}

RcCommandPtr CProcessor::CCommandIterator::getNextCommand(bool flag, bool lookAhead)
{
    if (!m_processor->isProcessed() && !flag) {
        if (m_processor->m_errorManager != nullptr)
            m_processor->m_errorManager->doError(USPI::eErrorCombinationNotProcessed, "CProcessor::getNextCommand()");
        for (IProcessorListener* listener : m_processor->m_listeners)
            listener->onCommand(RcCommandPtr());
        return RcCommandPtr();
    }
    RcCommandPtr command;
    if (ICompiledElement* element = m_position.element()) {
        m_creator.setElement(element, this);
        command = m_creator.getNext(lookAhead, false);
    }
    // A position that points to nothing has ended: it does not start over.
    if (!command && m_position.pointsToElement()) {
        if (ICompiledElement* next = walkToNextElement(lookAhead)) {
            m_creator.resetStepCount();
            m_creator.setElement(next, this);
            command = m_creator.getNext(lookAhead, false);
        }
    }
    if (command && !flag) {
        for (IProcessorListener* listener : m_processor->m_listeners)
            listener->onCommand(command);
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

RcCommandPtr CProcessor::CCommandIterator::getNextCommandAndUpdateBreak(bool flag)
{
    RcCommandPtr command = getNextCommand(flag, false);
    if (!command)
        return command;
    if (command->getBreakMode() == 0 && !m_creator.forbidsBreakUpdate())
        command->setBreakMode(getBreakMode(0, 0));
    ICompiledElement* segment = m_position.segmentElement();
    double value = 0.0;
    if (segment != nullptr && segment->getChildCount() < 3 &&
        m_processor->getOperandValue(PARI::SEW_BREAK_AT_END, value))
        command->setBreakMode(static_cast<std::int32_t>(value));
    return command;
}

void CProcessor::CCommandIterator::traceVanished(const char* text, std::int32_t counter)
{
    traceText(TCSI::eTraceWarning, " p = " + std::to_string(m_position.pattern) + " s = " +
                                       std::to_string(m_position.segment) + " a = " +
                                       std::to_string(m_position.action));
    traceText(TCSI::eTraceWarning, std::string(text) + std::to_string(counter) + "  at: ");
    ZEL_ASSERT(false);
}

RcCommandPtr CProcessor::CCommandIterator::makeSewCommand(RcCommandPtr command, bool flag)
{
    if (!command)
        command = getNextCommandAndUpdateBreak(flag);
    if (!command)
        return command;
    double& lastX = flag ? m_lastXAlternate : m_lastX;
    const double x0 = lastX;
    std::int32_t type = command->getType();
    if (type == eCombinationOrigin || type == ePatternOrigin || type == eSegmentOrigin) {
        const std::int32_t merges = type == eCombinationOrigin ? 3 : (type == ePatternOrigin ? 2 : 1);
        for (std::int32_t i = 0; i < merges; ++i) {
            if (type == eCombinationOrigin && i == 1)
                command->setPatternStart(true);
            if (type == ePatternOrigin && i == 0)
                command->setPatternStart(true);
            RcCommandPtr next = getNextCommandAndUpdateBreak(flag);
            command->accumulate(next.get());
        }
        type = eStartSkip;
        command->setType(eStartSkip);
    }
    if (type == eStartSkip) {
        const double x = command->getMyX();
        command->setMyY(0.0);
        RcCommandPtr next = getNextCommandAndUpdateBreak(flag);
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
        std::int32_t counter = 0;
        while (command->getType() != eStartSkip && counter <= m_mergeLimit) {
            RcCommandPtr next = getNextCommandAndUpdateBreak(flag);
            if (!next)
                break;
            command->accumulate(next.get());
            ++counter;
        }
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
    const double ffx = command->getMyFFX();
    const double ffy = command->getMyFFY();
    command->setMyFFX(ffx + ffy * command->getDistortionX());
    double distortionY = 0.0;
    if (m_processor->getOperandValue(PARI::SEW_DISTORTION_Y, distortionY))
        command->setMyFFY(ffy + (ffx + command->getMyY()) * command->getDistortionY());
    return command;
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

RcCommandPtr CProcessor::CCommandIterator::getNextSewCommand(bool flag)
{
    RcCommandPtr command = makeSewCommand(RcCommandPtr(), flag);
    if (!command)
        return command;
    double skip = 0.0;
    const std::int32_t r = m_processor->getOperandValue(PARI::SEW_SKIP_STITCHES_COUNT, skip)
                               ? static_cast<std::int32_t>(skip)
                               : 0;
    ICompiledElement* segment = m_position.segmentElement();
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
        if (command->getConstructorFlag() && m_position.action != 0)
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
    const CIteratorPosition old = m_position;
    if (!quiet) {
        m_stitchCounter = 0;
        double xMin = -10000.0, xMax = 10000.0, ffxMin = -1.0, ffxMax = 1.0, ffyMin = -6.0, ffyMax = 6.0;
        m_processor->getOperandRange(PARI::SEW_MACHINE_RANGE_X, xMin, xMax);
        m_processor->getOperandRange(PARI::SEW_MACHINE_RANGE_FFX, ffxMin, ffxMax);
        m_processor->getOperandRange(PARI::SEW_MACHINE_RANGE_Y, ffyMin, ffyMax);
        m_processor->configureRangeFitter(xMin, xMax, ffxMin, ffxMax, ffyMin, ffyMax);
    }
    m_position.combination = 0;
    m_position.pattern = pattern;
    m_position.segment = segment;
    m_position.action = action;
    if (!quiet && pattern == -1 && old.patternElement() != nullptr && m_creator.getMode() != 1 &&
        !m_processor->isSnapshotMode() && m_processor->isCombinationMode()) {
        std::int32_t start = -1;
        for (std::int32_t i = old.pattern; i >= 0; --i) {
            if (kindOf(m_position.root->getChildByNumber(i)) == 35) {
                start = i;
                break;
            }
        }
        m_position.pattern = start;
        m_position.segment = m_position.action = -1;
        if (start < 0)
            m_position.clear();
        m_processor->m_combination->resetRepeatCounters();
    }
    ICompiledElement* element = m_position.element();
    if (element == nullptr)
        return false;
    if (!quiet) {
        m_processor->notifyScopeChange(old, m_position);
        if (!m_processor->m_combination->rewindTree(arg) && m_processor->m_errorManager != nullptr) {
            std::string title;
            element->getTitle(title);
            m_processor->m_errorManager->doWarning(USPI::eWarningRewindIncomplete, ("CProcessor::rewind()   " + title).c_str());
        }
    }
    m_creator.setCombinationMode(m_processor->isCombinationMode());
    double minX = -10000.0, maxX = 10000.0;
    m_processor->getFabricFeedXRange(minX, maxX);
    m_creator.setFabricFeedXRange(minX, maxX);
    std::vector<ICompiledElement*> chain;
    for (ICompiledElement* e = element; e != nullptr; e = e->getParent())
        chain.insert(chain.begin(), e);
    for (ICompiledElement* e : chain)
        m_creator.setElement(e, this);
    return true;
}

} // namespace USP

#include "usp/usp/celementpointer.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace USP {

CElementPointer::CElementPointer() = default;

CElementPointer::CElementPointer(AElement* combination, bool wrapAround)
    : m_wrapAround(wrapAround), m_combination(combination)
{
}

CElementPointer::CElementPointer(const CElementPointer& other) : SERI::IComplexType()
{
    copy(other);
}

CElementPointer& CElementPointer::operator=(const CElementPointer& other)
{
    copy(other);
    return *this;
}

void CElementPointer::copy(const CElementPointer& other)
{
    m_actionNumber = other.m_actionNumber;
    m_combinationNumber = other.m_combinationNumber;
    m_patternNumber = other.m_patternNumber;
    m_segmentNumber = other.m_segmentNumber;
    m_wrapAround = other.m_wrapAround;
    m_combination = other.m_combination;
}

bool CElementPointer::operator==(const CElementPointer& other) const
{
    return m_combination == other.m_combination && m_combinationNumber == other.m_combinationNumber &&
           m_patternNumber == other.m_patternNumber && m_segmentNumber == other.m_segmentNumber &&
           m_actionNumber == other.m_actionNumber;
}

void CElementPointer::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> combination("CombinationNumber", &m_combinationNumber);
    sink.addSimpleAttribute(combination);
    SERI::CSimpleAttribute<std::int32_t> pattern("PatternNumber", &m_patternNumber);
    sink.addSimpleAttribute(pattern);
    SERI::CSimpleAttribute<std::int32_t> segment("SegmentNumber", &m_segmentNumber);
    sink.addSimpleAttribute(segment);
    SERI::CSimpleAttribute<std::int32_t> action("ActionNumber", &m_actionNumber);
    sink.addSimpleAttribute(action);
}

RcElementPtr CElementPointer::getElementAt(std::int32_t pattern, std::int32_t segment, std::int32_t action) const
{
    if (m_combination == nullptr || m_combinationNumber < 0)
        return {};
    if (pattern < 0)
        return segment < 0 && action < 0 ? RcElementPtr(m_combination) : RcElementPtr();
    RcElementPtr element = m_combination->getChildByNumber(pattern);
    if (!element || segment < 0)
        return action < 0 ? element : RcElementPtr();
    element = element->getChildByNumber(segment);
    if (!element || action < 0)
        return element;
    return element->getChildByNumber(action);
}

RcElementPtr CElementPointer::getElement() const
{
    return getElementAt(m_patternNumber, m_segmentNumber, m_actionNumber);
}

void CElementPointer::clear()
{
    m_combinationNumber = -1;
    m_patternNumber = -1;
    m_segmentNumber = -1;
    m_actionNumber = -1;
}

RcElementPtr CElementPointer::setIndexes(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    m_combinationNumber = 0;
    m_patternNumber = pattern;
    m_segmentNumber = segment;
    m_actionNumber = action;
    return getElement();
}

RcElementPtr CElementPointer::selectPattern(std::int32_t index)
{
    m_combinationNumber = m_combination != nullptr ? 0 : -1;
    m_patternNumber = index;
    m_segmentNumber = -1;
    m_actionNumber = -1;
    return getElement();
}

void CElementPointer::setElement(AElement* combination, const AElement* element)
{
    if (combination == nullptr || element == nullptr)
        return;
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    if (!element->getElementIndexes(pattern, segment, action))
        return;
    m_combination = combination;
    m_combinationNumber = 0;
    m_patternNumber = pattern;
    m_segmentNumber = segment;
    m_actionNumber = action;
}

bool CElementPointer::pointsToSameElement(const CElementPointer& other) const
{
    if (m_combination == nullptr || m_combination != other.m_combination)
        return false;
    return getElement().get() == other.getElement().get();
}

RcElementPtr CElementPointer::getCommonElement(const CElementPointer& other) const
{
    if (m_combination != other.m_combination || m_combinationNumber < 0 ||
        m_combinationNumber != other.m_combinationNumber)
        return {};
    if (m_patternNumber < 0 || m_patternNumber != other.m_patternNumber)
        return getElementAt(-1, -1, -1);
    if (m_segmentNumber < 0 || m_segmentNumber != other.m_segmentNumber)
        return getElementAt(m_patternNumber, -1, -1);
    if (m_actionNumber >= 0 && m_actionNumber == other.m_actionNumber)
        return getElementAt(m_patternNumber, m_segmentNumber, m_actionNumber);
    return getElementAt(m_patternNumber, m_segmentNumber, -1);
}

RcElementPtr CElementPointer::reduceToCommonElement(const CElementPointer& other)
{
    if (m_combination != other.m_combination) {
        clear();
        return {};
    }
    if (m_combinationNumber != other.m_combinationNumber)
        return {};
    if (m_patternNumber != other.m_patternNumber) {
        m_patternNumber = -1;
        m_segmentNumber = -1;
        m_actionNumber = -1;
    } else if (m_segmentNumber != other.m_segmentNumber) {
        m_segmentNumber = -1;
        m_actionNumber = -1;
    } else if (m_actionNumber != other.m_actionNumber) {
        m_actionNumber = -1;
    }
    return getElement();
}

void CElementPointer::collectPathTo(std::vector<RcElementPtr>& path, const AElement* stop) const
{
    path.clear();
    RcElementPtr element = getElement();
    while (element && element.get() != stop) {
        path.push_back(element);
        element = element->getParent();
    }
}

RcElementPtr CElementPointer::stepToParent()
{
    if (m_actionNumber >= 0)
        m_actionNumber = -1;
    else if (m_segmentNumber >= 0)
        m_segmentNumber = -1;
    else if (m_patternNumber >= 0)
        m_patternNumber = -1;
    else
        return {};
    return getElement();
}

RcElementPtr CElementPointer::stepIntoFirstChild()
{
    const RcElementPtr element = getElement();
    if (!element || m_actionNumber >= 0)
        return {};
    if (m_segmentNumber >= 0) {
        m_combinationNumber = 0;
        m_actionNumber = 0;
    } else if (m_patternNumber >= 0) {
        m_segmentNumber = 0;
        m_actionNumber = -1;
    } else {
        m_patternNumber = 0;
        m_segmentNumber = -1;
        m_actionNumber = -1;
    }
    return getElement();
}

RcElementPtr CElementPointer::stepIntoLastChild()
{
    const RcElementPtr element = getElement();
    if (!element || m_actionNumber >= 0)
        return {};
    const std::int32_t last = element->getChildCount() - 1;
    if (m_segmentNumber >= 0) {
        m_actionNumber = last;
    } else if (m_patternNumber >= 0) {
        m_segmentNumber = last;
        m_actionNumber = -1;
    } else {
        m_patternNumber = last;
        m_segmentNumber = -1;
        m_actionNumber = -1;
    }
    // Without children the lower index is -1 again: the element itself.
    return getElement();
}

RcElementPtr CElementPointer::moveAt(std::int32_t level, std::int32_t delta)
{
    std::int32_t pattern = m_patternNumber;
    std::int32_t segment = m_segmentNumber;
    std::int32_t action = m_actionNumber;
    std::int32_t& index = level == 2 ? pattern : level == 3 ? segment : action;
    // Its own index and every higher one must be set.
    if (pattern < 0 || (level >= 3 && segment < 0) || (level == 4 && action < 0))
        return {};
    index += delta;
    if (index < 0)
        return {};
    if (level < 4)
        action = -1;
    if (level < 3)
        segment = -1;
    RcElementPtr element = getElementAt(pattern, segment, action);
    if (!element)
        return {};
    m_patternNumber = pattern;
    m_segmentNumber = segment;
    m_actionNumber = action;
    return element;
}

RcElementPtr CElementPointer::nextAction()
{
    return moveAt(4, 1);
}

RcElementPtr CElementPointer::nextSegment()
{
    return moveAt(3, 1);
}

RcElementPtr CElementPointer::nextPattern()
{
    return moveAt(2, 1);
}

RcElementPtr CElementPointer::previousAction()
{
    return moveAt(4, -1);
}

RcElementPtr CElementPointer::previousSegment()
{
    return moveAt(3, -1);
}

RcElementPtr CElementPointer::previousPattern()
{
    return moveAt(2, -1);
}

RcElementPtr CElementPointer::nextSibling()
{
    const RcElementPtr element = getElement();
    if (!element || element->getType() <= 1)
        return {};
    return moveAt(element->getType(), 1);
}

RcElementPtr CElementPointer::previousSibling()
{
    const RcElementPtr element = getElement();
    if (!element || element->getType() <= 1)
        return {};
    return moveAt(element->getType(), -1);
}

void CElementPointer::step()
{
    if (m_combination == nullptr) {
        clear();
        return;
    }
    if (m_combinationNumber == -1) {
        setIndexes(-1, -1, -1);
        return;
    }
    if (stepIntoFirstChild() || nextAction() || nextSegment() || nextPattern())
        return;
    const RcElementPtr element = getElement();
    if (element && element->getChildCount() > 0) {
        if (m_patternNumber < 0)
            ++m_patternNumber;
        else if (m_segmentNumber < 0)
            ++m_segmentNumber;
        else if (m_actionNumber < 0)
            ++m_actionNumber;
        return;
    }
    if (m_wrapAround)
        selectPattern(-1);
    else
        clear();
}

} // namespace USP

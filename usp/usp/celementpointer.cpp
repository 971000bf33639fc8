/*
 * Keeps a position in a combination's tree as indexes and turns it into an element on request.
 * Queries end in getElementAt, which walks down from the combination with one child lookup per
 * index. Sibling moves go through moveAt, which stores new indexes only after they have resolved,
 * while the parent and child steps change the members first and resolve afterwards. step joins
 * these moves into a depth-first walk and relies on their order. The combination number serves as
 * the on/off mark: -1 means the pointer designates nothing, even with a combination set.
 */
#include "usp/usp/celementpointer.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace USP {

CElementPointer::CElementPointer() = default;

CElementPointer::CElementPointer(AElement* combination, bool wrapAround)
    : mWrapAround(wrapAround)
    , mCombination(combination)
{
}

CElementPointer::CElementPointer(const CElementPointer& other)
    : SERI::IComplexType()
{
    copy(other);
}

CElementPointer& CElementPointer::operator=(const CElementPointer& other)
{
    // The object id is not part of copy, so the assigned pointer keeps its own.
    copy(other);
    return *this;
}

void CElementPointer::copy(const CElementPointer& other)
{
    mActionNumber = other.mActionNumber;
    mCombinationNumber = other.mCombinationNumber;
    mPatternNumber = other.mPatternNumber;
    mSegmentNumber = other.mSegmentNumber;
    mWrapAround = other.mWrapAround;
    mCombination = other.mCombination;
}

// Compares positions without resolving them, so two equal positions that name no element are still
// equal. The wrap flag and the object id do not count.
bool CElementPointer::operator==(const CElementPointer& other) const
{
    return mCombination == other.mCombination && mCombinationNumber == other.mCombinationNumber
        && mPatternNumber == other.mPatternNumber && mSegmentNumber == other.mSegmentNumber
        && mActionNumber == other.mActionNumber;
}

void CElementPointer::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> combination("CombinationNumber", &mCombinationNumber);
    sink.addSimpleAttribute(combination);
    SERI::CSimpleAttribute<std::int32_t> pattern("PatternNumber", &mPatternNumber);
    sink.addSimpleAttribute(pattern);
    SERI::CSimpleAttribute<std::int32_t> segment("SegmentNumber", &mSegmentNumber);
    sink.addSimpleAttribute(segment);
    SERI::CSimpleAttribute<std::int32_t> action("ActionNumber", &mActionNumber);
    sink.addSimpleAttribute(action);
}

// Indexes must be filled from the top without a gap. (1, -1, -1) gives pattern 1, but (1, -1, 3)
// gives null, because an action without a segment has no parent to be looked up in.
RcElementPtr CElementPointer::getElementAt(std::int32_t pattern, std::int32_t segment, std::int32_t action) const
{
    if (mCombination == nullptr || mCombinationNumber < 0)
        return {};
    if (pattern < 0)
        return segment < 0 && action < 0 ? RcElementPtr(mCombination) : RcElementPtr();
    RcElementPtr element = mCombination->getChildByNumber(pattern);
    // Covers both a missing pattern and a position that ends at the pattern. An action index still
    // set here means a gap, hence null.
    if (!element || segment < 0)
        return action < 0 ? element : RcElementPtr();
    element = element->getChildByNumber(segment);
    if (!element || action < 0)
        return element;
    return element->getChildByNumber(action);
}

RcElementPtr CElementPointer::getElement() const { return getElementAt(mPatternNumber, mSegmentNumber, mActionNumber); }

// The combination and the wrap flag stay, so a later step or setIndexes can use the pointer again.
void CElementPointer::clear()
{
    mCombinationNumber = -1;
    mPatternNumber = -1;
    mSegmentNumber = -1;
    mActionNumber = -1;
}

RcElementPtr CElementPointer::setIndexes(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    mCombinationNumber = 0;
    mPatternNumber = pattern;
    mSegmentNumber = segment;
    mActionNumber = action;
    return getElement();
}

RcElementPtr CElementPointer::selectPattern(std::int32_t index)
{
    // Without a combination the pointer stays marked as empty, whereas setIndexes marks it as set
    // in either case.
    mCombinationNumber = mCombination != nullptr ? 0 : -1;
    mPatternNumber = index;
    mSegmentNumber = -1;
    mActionNumber = -1;
    return getElement();
}

void CElementPointer::setElement(AElement* combination, const AElement* element)
{
    if (combination == nullptr || element == nullptr)
        return;
    // The indexes are collected in locals, so an element without an index path leaves the pointer
    // untouched.
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    if (!element->getElementIndexes(pattern, segment, action))
        return;
    mCombination = combination;
    mCombinationNumber = 0;
    mPatternNumber = pattern;
    mSegmentNumber = segment;
    mActionNumber = action;
}

// Compares what the positions resolve to now. With the same combination, two positions that both
// resolve to null also count as the same.
bool CElementPointer::pointsToSameElement(const CElementPointer& other) const
{
    if (mCombination == nullptr || mCombination != other.mCombination)
        return false;
    return getElement().get() == other.getElement().get();
}

// Compares from the top down, since a lower index means something only under the same parent. With
// (0, 0, 2) and (0, 1, 2) the segments differ, so the answer is pattern 0 although the action
// numbers match.
RcElementPtr CElementPointer::getCommonElement(const CElementPointer& other) const
{
    if (mCombination != other.mCombination || mCombinationNumber < 0 || mCombinationNumber != other.mCombinationNumber)
        return {};
    if (mPatternNumber < 0 || mPatternNumber != other.mPatternNumber)
        return getElementAt(-1, -1, -1);
    if (mSegmentNumber < 0 || mSegmentNumber != other.mSegmentNumber)
        return getElementAt(mPatternNumber, -1, -1);
    if (mActionNumber >= 0 && mActionNumber == other.mActionNumber)
        return getElementAt(mPatternNumber, mSegmentNumber, mActionNumber);
    return getElementAt(mPatternNumber, mSegmentNumber, -1);
}

RcElementPtr CElementPointer::reduceToCommonElement(const CElementPointer& other)
{
    if (mCombination != other.mCombination) {
        clear();
        return {};
    }
    if (mCombinationNumber != other.mCombinationNumber)
        return {};
    // depth is the number of indexes both positions share, and so the number of child lookups
    // below. It stays 3 when all indexes are equal. For (0, 0, 2) against (0, 0, 3) the action is
    // dropped, depth is 2 and the answer is segment 0 of pattern 0.
    std::int32_t depth = 3;
    if (mPatternNumber != other.mPatternNumber) {
        mPatternNumber = -1;
        mSegmentNumber = -1;
        mActionNumber = -1;
        depth = 0;
    } else if (mSegmentNumber != other.mSegmentNumber) {
        mSegmentNumber = -1;
        mActionNumber = -1;
        depth = 1;
    } else if (mActionNumber != other.mActionNumber) {
        mActionNumber = -1;
        depth = 2;
    }
    // Down the child chain to the common level, so a negative index on the
    // way answers null rather than a shallower element.
    RcElementPtr element(mCombination);
    const std::int32_t indexes[] = { mPatternNumber, mSegmentNumber, mActionNumber };
    for (std::int32_t level = 0; level < depth && element; ++level)
        element = indexes[level] < 0 ? RcElementPtr() : element->getChildByNumber(indexes[level]);
    return element;
}

// The walk follows the parents of the resolved element, not the indexes. If stop is null or not an
// ancestor it runs up to the root, and if stop is the designated element the path stays empty.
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
    // The deepest index that is set names the current level, so removing it leaves the parent's
    // position.
    if (mActionNumber >= 0)
        mActionNumber = -1;
    else if (mSegmentNumber >= 0)
        mSegmentNumber = -1;
    else if (mPatternNumber >= 0)
        mPatternNumber = -1;
    else
        return {};
    return getElement();
}

RcElementPtr CElementPointer::stepIntoFirstChild()
{
    const RcElementPtr element = getElement();
    if (!element || mActionNumber >= 0)
        return {};
    if (mSegmentNumber >= 0) {
        mCombinationNumber = 0;
        // Set without looking whether the segment has actions. step builds on this: in an empty
        // segment the action 0 resolves to null, and the search goes on with the next segment.
        mActionNumber = 0;
    } else if (mPatternNumber >= 0) {
        mSegmentNumber = 0;
        mActionNumber = -1;
    } else {
        mPatternNumber = 0;
        mSegmentNumber = -1;
        mActionNumber = -1;
    }
    return getElement();
}

RcElementPtr CElementPointer::stepIntoLastChild()
{
    const RcElementPtr element = getElement();
    if (!element || mActionNumber >= 0)
        return {};
    // The last index is one less than the count: 3 children give 2.
    const std::int32_t last = element->getChildCount() - 1;
    if (mSegmentNumber >= 0) {
        mActionNumber = last;
    } else if (mPatternNumber >= 0) {
        mSegmentNumber = last;
        mActionNumber = -1;
    } else {
        mPatternNumber = last;
        mSegmentNumber = -1;
        mActionNumber = -1;
    }
    // Without children the lower index is -1 again: the element itself.
    return getElement();
}

// Levels are 2 for pattern, 3 for segment and 4 for action. The work is done on copies, with index
// bound to the one to move, so a failed move changes no member.
RcElementPtr CElementPointer::moveAt(std::int32_t level, std::int32_t delta)
{
    std::int32_t pattern = mPatternNumber;
    std::int32_t segment = mSegmentNumber;
    std::int32_t action = mActionNumber;
    std::int32_t& index = level == 2 ? pattern : level == 3 ? segment : action;
    // Its own index and every higher one must be set.
    if (pattern < 0 || (level >= 3 && segment < 0) || (level == 4 && action < 0))
        return {};
    index += delta;
    // Must be caught before resolving: -1 would designate the parent, so going back from action 0
    // would answer the segment.
    if (index < 0)
        return {};
    // A move at a higher level ends on that element itself, not on one of its children. From (0,
    // 0, 1) the next segment is (0, 1, -1).
    if (level < 4)
        action = -1;
    if (level < 3)
        segment = -1;
    RcElementPtr element = getElementAt(pattern, segment, action);
    if (!element)
        return {};
    mPatternNumber = pattern;
    mSegmentNumber = segment;
    mActionNumber = action;
    return element;
}

RcElementPtr CElementPointer::nextAction() { return moveAt(4, 1); }

RcElementPtr CElementPointer::nextSegment() { return moveAt(3, 1); }

RcElementPtr CElementPointer::nextPattern() { return moveAt(2, 1); }

RcElementPtr CElementPointer::previousAction() { return moveAt(4, -1); }

RcElementPtr CElementPointer::previousSegment() { return moveAt(3, -1); }

RcElementPtr CElementPointer::previousPattern() { return moveAt(2, -1); }

// The element's type is also its level, so it selects the index to move. Type 1 is the
// combination, which has no siblings.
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
    if (mCombination == nullptr) {
        clear();
        return;
    }
    // An empty pointer first lands on the combination itself, which makes it the first element of
    // the walk.
    if (mCombinationNumber == -1) {
        setIndexes(-1, -1, -1);
        return;
    }
    // The order makes the walk depth-first: down, then along the actions, then up to the next
    // segment and the next pattern. The chain stops at the first move that finds an element. From
    // the empty segment (0, 1, -1) the first call leaves (0, 1, 0), no action 1 exists, and the
    // walk continues at (0, 2, -1) or, failing that, at (1, -1, -1).
    if (stepIntoFirstChild() || nextAction() || nextSegment() || nextPattern())
        return;
    const RcElementPtr element = getElement();
    if (element && element->getChildCount() > 0) {
        if (mPatternNumber < 0)
            ++mPatternNumber;
        else if (mSegmentNumber < 0)
            ++mSegmentNumber;
        else if (mActionNumber < 0)
            ++mActionNumber;
        return;
    }
    if (mWrapAround)
        selectPattern(-1);
    else
        clear();
}

} // namespace USP

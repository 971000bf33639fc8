#pragma once

#include "usp/usp/aelement.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/ioperand.h"

#include <cstdint>

namespace USP {

// Small walks over the element tree that the pattern compiler shares.

// The child at the index, held by the tree; null outside the children.
inline AElement* childOf(const AElement* element, std::int32_t index)
{
    return element != nullptr ? element->getChildByNumber(index).get() : nullptr;
}

// The index among the parent's children; -1 without a parent.
inline std::int32_t indexInParent(const AElement* element)
{
    return element != nullptr && element->getParent() != nullptr ? element->getParent()->getChildIndex(element) : -1;
}

// An action's values: its step in X, its feed Y and its cross feed; 0
// without an element.
inline double stepXOf(const AElement* element) { return element != nullptr ? element->getX() : 0.0; }

inline double stepYOf(const AElement* element) { return element != nullptr ? element->getY() : 0.0; }

inline double stepFFXOf(const AElement* element) { return element != nullptr ? element->getFFX() : 0.0; }

// The pattern's (or, inherited, the combination's) vertical mirror: the
// pattern then runs backwards.
inline bool mirroredVertically(const AElement* element, bool inherited)
{
    return element != nullptr && element->isMirroredVertically(inherited);
}

// The element's own repeat condition; null when it has none.
inline RcRepeatConditionPtr repeatConditionOf(const AElement* element)
{
    return element != nullptr && element->hasRepeatCondition() ? element->getMyRepeatCondition()
                                                               : RcRepeatConditionPtr();
}

// The elements a position designates, held by the tree; null where none.
inline AElement* elementAt(const CElementPointer& position) { return position.getElement().get(); }

inline AElement* patternAt(const CElementPointer& position)
{
    return position.getPatternNumber() >= 0 ? position.getElementAt(position.getPatternNumber(), -1, -1).get()
                                            : nullptr;
}

inline AElement* segmentAt(const CElementPointer& position)
{
    return position.getPatternNumber() >= 0 && position.getSegmentNumber() >= 0
        ? position.getElementAt(position.getPatternNumber(), position.getSegmentNumber(), -1).get()
        : nullptr;
}

} // namespace USP

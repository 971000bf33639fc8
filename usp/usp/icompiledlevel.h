#pragma once

#include "usp/usp/aelement.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/ioperand.h"

#include <cstdint>
#include <map>

namespace USP {

// What the pattern compiler asks of the element levels beyond the element
// base: the operations that combination, pattern, segment and action answer
// themselves. A level offers them beside AElement; the compiler finds them
// by cast. Each answer here is that of a level without the operation (0,
// false, null, nothing done), so a level overrides only its own.
class ICompiledLevel {
public:
    using TLinkMap = std::map<std::int32_t, RcOperandPtr>;

    virtual ~ICompiledLevel() = default;

    // An action's step in X, its feed Y and its cross feed.
    virtual double getStepX() const { return 0.0; }
    virtual double getStepY() const { return 0.0; }
    virtual double getStepFFX() const { return 0.0; }
    virtual void setPatternStartX(double) {}
    // A combination keeps copies of the compiler's maps to resolve its
    // machine control links.
    virtual void setMachineLinks(const TLinkMap&, const TLinkMap&) {}
    // The operand that gives the element's value; null without one.
    virtual RcOperandPtr getValueOperand() const { return {}; }
    // Whether the tree holds a sewing mode that cannot be combined.
    virtual bool hasLmsMode() { return false; }
    virtual bool hasManualMode() { return false; }
    virtual bool hasStitchCounterMode() { return false; }
};

inline ICompiledLevel* levelOf(const AElement* element)
{
    return dynamic_cast<ICompiledLevel*>(const_cast<AElement*>(element));
}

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

// An action's values; 0 for an element that is no level of the compiler.
inline double stepXOf(const AElement* element)
{
    const ICompiledLevel* level = levelOf(element);
    return level != nullptr ? level->getStepX() : 0.0;
}

inline double stepYOf(const AElement* element)
{
    const ICompiledLevel* level = levelOf(element);
    return level != nullptr ? level->getStepY() : 0.0;
}

inline double stepFFXOf(const AElement* element)
{
    const ICompiledLevel* level = levelOf(element);
    return level != nullptr ? level->getStepFFX() : 0.0;
}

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

/*
 * Carries out edits on the tree of combination, pattern, segment and action as commands with
 * apply() and undo(). Constructors fill in default arguments; apply() checks the state, reads the
 * arguments, makes the change and writes what undo() needs back as further arguments, such as
 * Owner, OldProperty or OldReference. The argument list is thus the memory between the two calls,
 * and undo() relies on an earlier apply() of the same command. Property, reference, id and title
 * commands use the current selection again when undoing, so the same element must be selected
 * then. Failures return false, many of them with a report to the error manager.
 */
#include "usp/usp/cecelementcommands.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/aelement.h"
#include "usp/usp/caction.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/cpropertyoperation.h"
#include "usp/usp/csegment.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/ioperand.h"

#include <cstdint>
#include <string>

namespace USP {

namespace {
    // kState answers a state or selection that does not allow the command, kArguments a missing or
    // unfitting argument.
    constexpr USPI::EError kState = USPI::eErrorEditState;
    constexpr USPI::EError kArguments = USPI::eErrorEditArguments;

    // A new element of the level with one reference held by the result.
    RcElementPtr createElement(IElementFactory* factory, std::int32_t level)
    {
        if (factory == nullptr)
            return {};
        // Levels count downwards: 1 combination, 2 pattern, 3 segment, 4 action. A child is always
        // one level below its parent, which the type checks in the add and transfer commands build
        // on.
        switch (level) {
        case 1:
            return RcElementPtr(factory->createCombination());
        case 2:
            return RcElementPtr(factory->createPattern());
        case 3:
            return RcElementPtr(factory->createSegment());
        case 4:
            return RcElementPtr(factory->createAction());
        default:
            return {};
        }
    }

    // Used with 0.5 to split a step in two and with 2.0 to join it again; both are powers of two,
    // so a normal float comes back exactly as it was.
    void scaleSteps(AElement* element, double factor)
    {
        element->setX(static_cast<float>(element->getX() * factor));
        element->setFFX(static_cast<float>(element->getFFX() * factor));
        element->setY(static_cast<float>(element->getY() * factor));
    }

    // Adds (sign 1) or subtracts (sign -1) the steps of from to to.
    void addSteps(AElement* to, const AElement* from, float sign)
    {
        to->setX(to->getX() + sign * from->getX());
        to->setFFX(to->getFFX() + sign * from->getFFX());
        to->setY(to->getY() + sign * from->getY());
    }

    // pos < 0 appends.
    void insertAt(AElement* owner, AElement* child, std::int32_t pos)
    {
        if (pos < 0)
            owner->addChild(child);
        else
            owner->insertChild(child, pos);
    }

    bool requireElement(const RcElementPtr& element)
    {
        // For elements that undo() expects from apply(). A null one is treated as a broken
        // assumption and goes to the assertion, not to the error manager.
        if (element)
            return true;
        TCSI::assertFailed("crcptr", __LINE__);
        return false;
    }

    // The parameter id a property operation refers to, or -1.
    PARI::PARAM_ID referencedId(IOperand& operand)
    {
        // The id of the operand's own parameter comes first. Without a parameter the id kept by
        // the property operation counts, and any other kind of operand gives -1.
        PARI::CParameterPtr parameter = operand.getParameter();
        if (parameter)
            return parameter->getId();
        auto* property = dynamic_cast<CPropertyOperation*>(&operand);
        return property != nullptr ? property->getParameterId() : -1;
    }

    // The element's indexes from the pattern down, joined by " || ".
    std::string positionOf(const AElement& element)
    {
        // Starting at -1 marks a level as not present, and the loop stops at the first negative
        // index. Indexes 2, 0, -1 give "2 || 0"; an element without indexes gives an empty text.
        std::int32_t indexes[3] = { -1, -1, -1 };
        std::string text;
        if (!element.getElementIndexes(indexes[0], indexes[1], indexes[2]))
            return text;
        for (const std::int32_t index : indexes) {
            if (index < 0)
                break;
            text += (text.empty() ? "" : " || ") + std::to_string(index);
        }
        return text;
    }

    RcOperandPtr argOperand(const AEditCommand& command, const char* name)
    {
        RcArgumentPtr argument = command.getArgument(name);
        // The kind is checked before the value is read, so an absent argument and one of another
        // kind both come back as a null operand.
        return argument && argument->getKind() == CArgument::eOperand ? argument->getOperand() : RcOperandPtr();
    }

    PARI::CParameterPtr argParameter(const AEditCommand& command, const char* name)
    {
        RcArgumentPtr argument = command.getArgument(name);
        return argument && argument->getKind() == CArgument::eParameter ? argument->getParameter()
                                                                        : PARI::CParameterPtr();
    }

    // The reference slot of a name: the three geometric ones, else a
    // reference property (id).
    enum class ESlot { eOffsetX, eExtentX, eExtentY, eProperty };

    // The three names must match exactly, including case and the space. Any other text, the
    // default "__invalid__" among them, counts as a property name.
    ESlot slotOf(const std::string& name)
    {
        if (name == "Offset X")
            return ESlot::eOffsetX;
        if (name == "Extent X")
            return ESlot::eExtentX;
        if (name == "Extent Y")
            return ESlot::eExtentY;
        return ESlot::eProperty;
    }

    RcOperandPtr getSlot(AElement& e, ESlot slot)
    {
        switch (slot) {
        case ESlot::eOffsetX:
            return e.getRefOffX();
        case ESlot::eExtentX:
            return e.getRefExtX();
        case ESlot::eExtentY:
            return e.getRefExtY();
        // A property reference needs an id as well as a slot, so callers must branch on eProperty
        // before they come here; setSlot() likewise does nothing for it.
        default:
            return {};
        }
    }

    void setSlot(AElement& e, ESlot slot, const RcOperandPtr& operand)
    {
        switch (slot) {
        case ESlot::eOffsetX:
            e.setRefOffX(operand);
            break;
        case ESlot::eExtentX:
            e.setRefExtX(operand);
            break;
        case ESlot::eExtentY:
            e.setRefExtY(operand);
            break;
        default:
            break;
        }
    }

    // The error texts in which the two reference commands differ. withPosition adds the element's
    // indexes behind notProperty.
    struct CRestoreTexts {
        const char* missing;
        const char* notProperty;
        bool withPosition;
    };

    // Puts "OldReference" back under "ReferenceName". An empty previous
    // reference means there was none: the slot is cleared again, so that
    // the change can be undone like any other.
    bool restoreReference(AEditCommand& command, const CRestoreTexts& texts,
        void (*report)(const AEditCommand&, USPI::EError, const std::string&))
    {
        RcArgumentPtr oldArgument = command.getArgument("OldReference");
        RcArgumentPtr nameArgument = command.getArgument("ReferenceName");
        RcElementPtr e = command.getSelection().getAt(0);
        // The OldReference argument itself must exist, which shows that apply() got as far as
        // saving it. A null operand inside it is valid and handled below.
        if (!oldArgument || !nameArgument || !e) {
            report(command, kArguments, texts.missing);
            return false;
        }
        const RcOperandPtr old = oldArgument->getOperand();
        const ESlot slot = slotOf(nameArgument->getString());
        // Where there was no reference before, undoing clears it again: a
        // refusal here would leave the change in the tree that no undo
        // could ever take back.
        if (!old) {
            if (slot != ESlot::eProperty) {
                setSlot(*e, slot, RcOperandPtr());
            } else {
                // The id has to be the one apply() used. An add stored the reference under the id
                // of the new operand, whatever ReferenceName said; a removal has no NewReference
                // and looked the id up by name.
                RcOperandPtr added = argOperand(command, "NewReference");
                PARI::PARAM_ID id
                    = added ? referencedId(*added) : PARI::getParameterId(nameArgument->getString().c_str());
                e->removeRefProperty(id);
            }
        } else if (slot != ESlot::eProperty) {
            setSlot(*e, slot, old);
        } else {
            // Only a property operation can go back under a property id; the three geometric slots
            // take any operand.
            if (old->getOperationType() != eProperty) {
                std::string text = texts.notProperty;
                if (texts.withPosition)
                    text += positionOf(*e);
                report(command, kArguments, text);
                return false;
            }
            const PARI::PARAM_ID id = referencedId(*old);
            if (id < 0) {
                TCSI::assertFailed("cparameter", __LINE__);
                return false;
            }
            e->setRefProperty(id, old);
        }
        // Still the reference from before apply(), not the one this undo has just replaced.
        command.setArgument(new CArgument("OldReference", old));
        markChanged(e.get());
        return true;
    }
} // namespace

// The report helper for the free functions above.
static void reportOf(const AEditCommand& command, USPI::EError code, const std::string& text)
{
    // A free function, so that its address can be passed to restoreReference(). Without an error
    // manager the text is dropped and the caller still returns false.
    if (command.getErrorManager() != nullptr)
        command.getErrorManager()->doError(code, text.c_str());
}

// --- reset ---------------------------------------------------------------------

CECreset::CECreset(IUspManager* manager)
    : TEditCommand(manager)
{
    // Null asks apply() to build a new tree. The argument must be present all the same, because
    // apply() refuses when the name is missing.
    setElement("NewCombination", nullptr);
}

// A reset needs neither a selection nor an existing combination, so no state can forbid it.
bool CECreset::checkState() { return true; }
bool CECreset::undo() { return true; }

bool CECreset::apply()
{
    IElementFactory* factory = getElementFactory();
    if (factory == nullptr) {
        TCSI::assertFailed("cecreset", __LINE__);
        return false;
    }
    if (!checkState()) {
        report(kState, "CECreset::apply()");
        return false;
    }
    if (!hasArgument("NewCombination")) {
        report(kArguments, "CECreset::apply()");
        return false;
    }
    RcElementPtr combination = argElement("NewCombination");
    // The smallest tree built here is one combination with one pattern with one segment, and no
    // action in it.
    if (!combination) {
        combination = createElement(factory, 1);
        RcElementPtr pattern = createElement(factory, 2);
        RcElementPtr segment = createElement(factory, 3);
        if (!combination || !pattern || !segment) {
            report(kArguments, "CECreset::apply()");
            return false;
        }
        // Checked before the elements are linked: up to here the local pointer should be the
        // single holder of each one.
        for (const RcElementPtr* element : { &combination, &pattern, &segment }) {
            if ((*element)->getRefCount() != 1)
                TCSI::assertFailed("cecreset", __LINE__);
        }
        combination->addChild(pattern.get());
        pattern->addChild(segment.get());
    }
    // Matters for a combination handed in by the caller, which may be an element of another level.
    if (combination->getType() != 1) {
        report(kArguments, "CECreset::apply()");
        return false;
    }
    // The caller picks up the new tree from this argument. It now has two holders, the local
    // pointer and the argument, hence the count of at least 2 below.
    setElement("NewCombination", combination.get());
    if (combination->getRefCount() < 2)
        TCSI::assertFailed("cecreset", __LINE__);
    return true;
}

// --- add element ---------------------------------------------------------------

CECaddElement::CECaddElement(IUspManager* manager)
    : TEditCommand(manager)
{
    // With these defaults a new element is created and appended: null means create one, and
    // position -1 means behind the last child. InsertBetween has an effect only with a position of
    // 0 or more.
    setElement("NewElement", nullptr);
    set("UsdPositionX", 0.0);
    set("UsdFeedX", 0.0);
    set("UsdFeedY", 0.0);
    set("Position", std::int32_t { -1 });
    set("InsertBetween", true);
}

bool CECaddElement::checkState()
{
    return getCombination() && exactlyOneSelected() && hasKind("UsdPositionX", CArgument::eDouble)
        && hasKind("UsdFeedY", CArgument::eDouble);
}

bool CECaddElement::apply()
{
    if (!checkState()) {
        report(kState, "CECaddElement::apply()");
        return false;
    }
    if (getElementFactory() == nullptr) {
        TCSI::assertFailed("cecaddelement", __LINE__);
        return false;
    }
    // The selected element becomes the parent, not the neighbour, of the new one.
    RcElementPtr parent = selected();
    RcElementPtr element = argElement("NewElement");
    if (!parent) {
        report(kState, "CECaddElement::apply()  selection.isNull()");
        return false;
    }
    if (element && element->getType() != parent->getType() + 1) {
        report(kArguments, "pNewElement->getType() != ( pParent->getType() + 1 )");
        return false;
    }
    // The new element is one level below its parent: a selected pattern (2) gets a segment (3). An
    // action (4) has no level below it, so the element stays null and the command is refused.
    if (!element && parent->getType() >= 1 && parent->getType() <= 3)
        element = createElement(getElementFactory(), parent->getType() + 1);
    if (!element) {
        report(kArguments, "pNewElement.isNull()");
        return false;
    }
    // A position beyond the children would leave the element outside the
    // tree while the add reports success.
    if (argInt("Position") > parent->getChildCount()) {
        // With three children, position 3 still passes and 4 ends here; a negative position passes
        // and appends.
        report(kArguments, "CECaddElement::apply()");
        return false;
    }
    const double x = argReal("UsdPositionX");
    double fx = argReal("UsdFeedX");
    double fy = argReal("UsdFeedY");
    const std::int32_t pos = argInt("Position");
    const bool between = argBool("InsertBetween");
    const bool isAction = element->getType() == 4;
    // An action that becomes the first of its segment takes no feed from the arguments;
    // UsdPositionX is still used.
    if (isAction && (parent->getChildCount() == 0 || pos == 0)) {
        fx = 0.0;
        fy = 0.0;
    }
    // Splits the step of the action now at pos: it keeps one half and the new action gets the
    // other, so the sum up to the old action stays the same. A step of 6 in x becomes 3 and 3.
    // This must come before the insertion, after which pos would name the new element.
    if (pos >= 0 && isAction && between) {
        RcElementPtr next = parent->getChildByNumber(pos);
        if (next) {
            scaleSteps(next.get(), 0.5);
            element->setX(next->getX());
            element->setFFX(next->getFFX());
            element->setY(next->getY());
        }
    } else {
        element->setX(static_cast<float>(x));
        element->setFFX(static_cast<float>(fx));
        element->setY(static_cast<float>(fy));
    }
    insertAt(parent.get(), element.get(), pos);
    markChanged(parent.get());
    // Saved for undo(). A later apply() also finds the element here and adds the same one again
    // instead of creating another.
    setElement("NewElement", element.get());
    setElement("Owner", parent.get());
    return resolveReferencesAt(element.get());
}

bool CECaddElement::undo()
{
    if (!canUndo())
        return false;
    RcElementPtr element = argElement("NewElement");
    RcElementPtr owner = argElement("Owner");
    if (!requireElement(element) || !requireElement(owner))
        return false;
    const std::int32_t pos = argInt("Position");
    const bool between = argBool("InsertBetween");
    // Taken out first, so that the child at pos is again the one whose step was split. Doubling
    // then joins the halves, 3 back to 6; without InsertBetween the factor 1.0 changes nothing.
    owner->removeChild(element.get());
    markChanged(owner.get());
    if (pos >= 0 && element->getType() == 4) {
        RcElementPtr next = owner->getChildByNumber(pos);
        if (next)
            scaleSteps(next.get(), between ? 2.0 : 1.0);
    }
    resolveReferencesAt(element.get());
    return true;
}

// --- remove element ------------------------------------------------------------

CECremoveElement::CECremoveElement(IUspManager* manager)
    : TEditCommand(manager)
{
}

// Levels 2 to 4 only: a combination is the root and has no owner to be taken out of.
bool CECremoveElement::checkState() { return oneSelectedOfLevel(2, 4); }

bool CECremoveElement::apply()
{
    if (!checkState()) {
        report(kState, "CECremoveElement::apply()");
        return false;
    }
    RcElementPtr element = selected();
    AElement* parent = element->getParent();
    if (parent == nullptr) {
        report(kState,
            "CECremoveElement::apply()  pParent is Null  --> das selektierte Element ist weg, neu selektieren und "
            "nochmals probieren");
        return false;
    }
    const std::int32_t pos = parent->getChildIndex(element.get());
    // The argument holds on to the element after it has left the tree, so undo() can put back the
    // same object with its children.
    setElement("DeletedElement", element.get());
    setElement("Owner", parent);
    set("Position", pos);
    // The following sibling takes over the steps of the removed element, so what comes after it
    // stays where it was: steps of 3 and 5 in x become one of 8.
    RcElementPtr next = parent->getChildByNumber(pos + 1);
    if (next)
        addSteps(next.get(), element.get(), 1.0F);
    parent->removeChild(element.get());
    markChanged(parent);
    return getCombination()->resolveReverseReferenceInformation();
}

bool CECremoveElement::undo()
{
    if (!canUndo())
        return false;
    RcElementPtr element = argElement("DeletedElement");
    RcElementPtr owner = argElement("Owner");
    if (!requireElement(element) || !requireElement(owner))
        return false;
    const std::int32_t pos = argInt("Position");
    // The element has to be back at pos before pos + 1 names its follower again. The follower then
    // gives up the steps it took over, 8 - 3 = 5.
    owner->insertChild(element.get(), pos);
    RcElementPtr next = owner->getChildByNumber(pos + 1);
    if (next)
        addSteps(next.get(), element.get(), -1.0F);
    RcElementPtr combination = getCombination();
    // Forward references are resolved with the pointer set to the restored element, then the
    // reverse information is renewed for the combination.
    CElementPointer pointer(combination.get(), false);
    pointer.setElement(combination.get(), element.get());
    const bool forward = combination->resolveReferenceInformation(pointer, true, false);
    markChanged(owner.get());
    const bool reverse = combination->resolveReverseReferenceInformation();
    // Both passes have already run at this point; joining the calls themselves with && would skip
    // the second when the first fails.
    return forward && reverse;
}

// --- transfer element ----------------------------------------------------------

CECtransferElement::CECtransferElement(IUspManager* manager)
    : TEditCommand(manager)
{
    set("Position", std::int32_t { -1 });
    set("Copy", false);
    setElement("Element", nullptr);
    setElement("NewOwner", nullptr);
}

bool CECtransferElement::checkState()
{
    return getCombination() && exactlyOneSelected() && hasKind("Copy", CArgument::eBool)
        && hasKind("Position", CArgument::eLong) && hasKind("Element", CArgument::eElement)
        && hasKind("NewOwner", CArgument::eElement);
}

bool CECtransferElement::apply()
{
    if (!checkState()) {
        report(kState, "CECtransferElement::apply()");
        return false;
    }
    const std::int32_t pos = argInt("Position");
    const bool copy = argBool("Copy");
    RcElementPtr element = argElement("Element");
    RcElementPtr owner = argElement("NewOwner");
    // The new owner must be of the same level as the present parent, so a segment can go only to a
    // pattern and an action only to a segment.
    if (!element || element->getParent() == nullptr || !owner || element->getParent()->getType() != owner->getType()) {
        report(kArguments, "CECtransferElement::apply()");
        return false;
    }
    RcElementPtr parent(element->getParent());
    // Read while the element is still in place, as the index is gone once it has been removed.
    const std::int32_t oldPos = parent->getChildIndex(element.get());
    // Beyond the children the element would leave the tree.
    const std::int32_t room = owner->getChildCount() - (!copy && parent.get() == owner.get() ? 1 : 0);
    // A move within one owner frees a place first: with four children the highest position is 3,
    // but 4 for a copy or a move to another owner.
    if (pos > room) {
        report(kArguments, "CECtransferElement::apply()");
        return false;
    }
    RcElementPtr moved = copy ? element->makeDeepCopy() : element;
    if (!moved) {
        report(kArguments, "CECtransferElement::apply()");
        return false;
    }
    if (!copy) {
        parent->removeChild(element.get());
        markChanged(parent.get());
    }
    // The position counts the children after the removal. Moving A in A B C to position 2 leaves B
    // C and then gives B C A.
    insertAt(owner.get(), moved.get(), pos);
    markChanged(owner.get());
    // The element undo() has to take out: the copy, or the moved element itself.
    setElement("NewElement", moved.get());
    setElement("OldOwner", parent.get());
    set("OldPosition", oldPos);
    return true;
}

bool CECtransferElement::undo()
{
    if (!checkState()) {
        report(kState, "CECtransferElement::undo() --> ! checkState()");
        return false;
    }
    RcElementPtr owner = argElement("NewOwner");
    RcElementPtr oldOwner = argElement("OldOwner");
    RcElementPtr moved = argElement("NewElement");
    if (!requireElement(owner) || !requireElement(oldOwner) || !requireElement(moved))
        return false;
    // The original of a copy never left its place, so removing the copy is enough.
    if (argBool("Copy")) {
        owner->removeChild(moved.get());
    } else {
        owner->removeChild(moved.get());
        // Removing before inserting makes OldPosition right within a single owner too: B C A
        // becomes B C, and inserting A at 0 gives A B C.
        insertAt(oldOwner.get(), moved.get(), argInt("OldPosition"));
        markChanged(owner.get());
    }
    markChanged(oldOwner.get());
    return true;
}

// --- reverse element -----------------------------------------------------------

CECreverseElement::CECreverseElement(IUspManager* manager)
    : TEditCommand(manager)
{
    setElement("Element", nullptr);
}

// A segment must be selected, but the element that gets reversed is the one in the Element
// argument.
bool CECreverseElement::checkState() { return oneSelectedOfLevel(3, 3) && hasArgument("Element"); }

bool CECreverseElement::apply()
{
    if (!checkState()) {
        report(kState, "CECreverseElement::apply()");
        return false;
    }
    RcElementPtr element = argElement("Element");
    if (!element)
        return false;
    element->reverseChildren(false);
    markChanged(element.get());
    return true;
}

// Reversing twice gives the first order again, A B C to C B A and back, so undoing is the same
// call.
bool CECreverseElement::undo() { return apply(); }

// --- add and remove property ---------------------------------------------------

CECaddProperty::CECaddProperty(IUspManager* manager)
    : TEditCommand(manager)
{
    set("SelectedProperty", PARI::CParameterPtr());
}

bool CECaddProperty::checkState() { return getCombination() && exactlyOneSelected(); }

bool CECaddProperty::apply()
{
    if (!canApply()) {
        report(kState, "CECaddProperty::apply()");
        return false;
    }
    RcElementPtr element = selected();
    RcArgumentPtr argument = getArgument("SelectedProperty");
    if (!element || !argument) {
        report(kArguments, "( pE.isNull() ) || ( pNewArg.isNull()");
        return false;
    }
    PARI::CParameterPtr parameter = argument->getParameter();
    if (!parameter)
        return false;
    set("OldProperty", element->getProperty(parameter->getId()));
    // The parameter held so far under this id has just been saved as OldProperty, which must
    // happen before the new one goes in.
    element->addPropertyParameter(parameter.get());
    markChanged(element.get());
    return true;
}

bool CECaddProperty::undo()
{
    if (!canUndo())
        return false;
    RcElementPtr element = selected();
    if (!element)
        return false;
    PARI::CParameterPtr parameter = argParameter(*this, "SelectedProperty");
    if (!parameter) {
        TCSI::assertFailed("cparameter", __LINE__);
        return false;
    }
    PARI::CParameterPtr old = argParameter(*this, "OldProperty");
    // The new and the old parameter share one id, so the removal has to come before the old one is
    // added, or it would take that out again. A null old means the element had no such property,
    // and then nothing is put back.
    element->removePropertyParameter(parameter->getId());
    if (old)
        element->addPropertyParameter(old.get());
    markChanged(element.get());
    return true;
}

CECremoveProperty::CECremoveProperty(IUspManager* manager)
    : TEditCommand(manager)
{
    set("SelectedProperty", PARI::CParameterPtr());
}

bool CECremoveProperty::checkState() { return getCombination() && exactlyOneSelected(); }

bool CECremoveProperty::apply()
{
    if (!canApply()) {
        report(kState, "CECremoveProperty::apply()");
        return false;
    }
    RcElementPtr element = selected();
    PARI::CParameterPtr parameter = argParameter(*this, "SelectedProperty");
    if (!parameter) {
        TCSI::assertFailed("cparameter", __LINE__);
        return false;
    }
    set("OldProperty", element->getProperty(parameter->getId()));
    // SelectedProperty supplies just the id. What undo() restores is the element's own parameter
    // saved in OldProperty, so the two may hold different values.
    element->removePropertyParameter(parameter->getId());
    markChanged(element.get());
    return true;
}

bool CECremoveProperty::undo()
{
    if (!canUndo())
        return false;
    RcElementPtr element = selected();
    PARI::CParameterPtr old = argParameter(*this, "OldProperty");
    if (old)
        element->addPropertyParameter(old.get());
    markChanged(element.get());
    return true;
}

// --- add and remove reference --------------------------------------------------

CECaddReference::CECaddReference(IUspManager* manager)
    : TEditCommand(manager)
{
    set("NewReference", RcOperandPtr());
    set("ReferenceName", std::string("__invalid__"));
}

// References are set on segments only, so exactly one element of level 3 must be selected.
bool CECaddReference::checkState() { return oneSelectedOfLevel(3, 3); }

bool CECaddReference::apply()
{
    if (!canApply()) {
        report(kState, "CECaddReference::apply()");
        return false;
    }
    if (!hasArgument("NewReference") || !hasArgument("ReferenceName")) {
        report(kArguments, "CECaddReference::apply()");
        return false;
    }
    return setReference(argText("ReferenceName"), argOperand(*this, "NewReference"));
}

bool CECaddReference::setReference(const std::string& name, const RcOperandPtr& reference)
{
    RcElementPtr element = selected();
    if (!reference) {
        report(kArguments, "CECaddReference::setReference()   " + positionOf(*element));
        return false;
    }
    const ESlot slot = slotOf(name);
    // Stays null where there was no reference, and is stored even then: undo() refuses when
    // OldReference is missing, but reads a null operand as a slot to be cleared.
    RcOperandPtr previous;
    if (slot != ESlot::eProperty) {
        previous = getSlot(*element, slot);
        setSlot(*element, slot, reference);
    } else {
        if (reference->getOperationType() != eProperty) {
            report(kArguments, "pNewReference->getOperationType() != USP::eProperty");
            return false;
        }
        // The key comes from the operand and not from the name, which for a property only has to
        // differ from the three geometric names.
        const PARI::PARAM_ID id = referencedId(*reference);
        previous = element->getRefProperty(id);
        element->setRefProperty(id, reference);
    }
    set("OldReference", previous);
    markChanged(element.get());
    return true;
}

bool CECaddReference::undo()
{
    if (!canUndo()) {
        report(kState, "! canUndo()");
        return false;
    }
    return restoreReference(*this,
        { "CECaddReference::restoreReference()", "pOldReference->getOperationType() != USP::eProperty   ", true },
        reportOf);
}

CECremoveReference::CECremoveReference(IUspManager* manager)
    : TEditCommand(manager)
{
    set("ReferenceName", std::string("__invalid__"));
}

bool CECremoveReference::checkState() { return oneSelectedOfLevel(3, 3); }

bool CECremoveReference::apply()
{
    if (!canApply()) {
        report(kState, "CECremoveReference::apply() --> ! canApply()");
        return false;
    }
    if (!hasArgument("ReferenceName")) {
        report(kArguments, "CECremoveReference::apply()");
        return false;
    }
    RcElementPtr element = selected();
    const std::string name = argText("ReferenceName");
    const ESlot slot = slotOf(name);
    RcOperandPtr previous;
    if (slot != ESlot::eProperty) {
        previous = getSlot(*element, slot);
        // A null operand clears the slot.
        setSlot(*element, slot, RcOperandPtr());
    } else {
        // With no operand at hand, the name is the one source for the id here, unlike in
        // CECaddReference.
        const PARI::PARAM_ID id = PARI::getParameterId(name.c_str());
        previous = element->getRefProperty(id);
        element->removeRefProperty(id);
    }
    set("OldReference", previous);
    markChanged(element.get());
    return true;
}

bool CECremoveReference::undo()
{
    if (!canUndo()) {
        report(kState, "CECremoveReference::undo() --> ! canUndo()");
        return false;
    }
    return restoreReference(*this,
        { "CECremoveReference::restoreReference()", "pOldReference->getOperationType() != USP::eProperty", false },
        reportOf);
}

// --- set element id and title --------------------------------------------------

CECsetElementId::CECsetElementId(IUspManager* manager)
    : TEditCommand(manager)
{
    set("NewId", std::int32_t { 0 });
}

// Only combinations and patterns can be given an id by this command.
bool CECsetElementId::checkState() { return oneSelectedOfLevel(1, 2); }

bool CECsetElementId::apply()
{
    if (!canApply()) {
        report(kState, "CECsetElementId::apply()");
        return false;
    }
    if (!hasArgument("NewId")) {
        report(kArguments, "CECsetElementId::apply()");
        return false;
    }
    RcElementPtr element = selected();
    if (!element)
        return false;
    set("OldId", static_cast<std::int32_t>(element->getObjectId()));
    // Only the low 16 bits are kept, so 65537 is stored as 1 and -1 as 65535.
    element->setObjectId(static_cast<std::uint16_t>(argInt("NewId")));
    return true;
}

bool CECsetElementId::undo()
{
    if (!canApply()) {
        report(kState, "CECsetElementId::undo() --> ! canApply()");
        return false;
    }
    // OldId is not among the constructor's defaults; apply() writes it, so an undo without that
    // step ends here.
    if (!hasArgument("OldId")) {
        report(kArguments, "CECsetElementId::undo()");
        return false;
    }
    RcElementPtr element = selected();
    if (!element)
        return false;
    element->setObjectId(static_cast<std::uint16_t>(argInt("OldId")));
    return true;
}

CECsetElementTitle::CECsetElementTitle(IUspManager* manager)
    : TEditCommand(manager)
{
    set("NewTitle", std::string("(default element title)"));
}

// Reaches one level further down than the id command: segments can have their title set as well,
// actions cannot.
bool CECsetElementTitle::checkState() { return oneSelectedOfLevel(1, 3); }

bool CECsetElementTitle::apply()
{
    if (!canApply()) {
        report(kState, "CECsetElementTitle::apply()");
        return false;
    }
    if (!hasArgument("NewTitle")) {
        report(kArguments, "CECsetElementTitle::apply()");
        return false;
    }
    RcElementPtr element = selected();
    if (!element)
        return false;
    // getTitle() fills the string passed to it. The old title has to be read and saved before
    // setTitle() replaces it.
    std::string old;
    element->getTitle(old);
    set("OldTitle", old);
    element->setTitle(argText("NewTitle"));
    return true;
}

bool CECsetElementTitle::undo()
{
    if (!canApply()) {
        report(kState, "CECsetElementTitle::undo() --> ! canApply()");
        return false;
    }
    if (!hasArgument("OldTitle")) {
        report(kArguments, "CECsetElementTitle::undo()");
        return false;
    }
    // The title goes to whatever is selected now, so the selection must be the one apply() worked
    // on.
    RcElementPtr element = selected();
    if (!element)
        return false;
    element->setTitle(argText("OldTitle"));
    return true;
}

} // namespace USP

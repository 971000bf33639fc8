/*
 * Holds the commands that choose elements and those that move, scale, mirror or rotate the
 * selected ones. The choosing commands change no element: they work out a vector and leave it in
 * the argument "NewSelection". The others flatten the selection into its actions, change the steps
 * of these in place and mark them as changed. They keep no copy of the old values, so undo
 * computes the inverse from the same arguments and needs the same selection as apply. X and Y are
 * steps from one action to the next, which is why a change to one action is often balanced on its
 * following sibling.
 */
#include "usp/usp/cecselectioncommands.h"

#include "usp/usp/aelement.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/celementvector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace USP {

namespace {
    // kState reports a missing combination or an unfit selection, kArguments an argument that
    // cannot be used, and kFailed an edit that was allowed to start but could not be done.
    constexpr USPI::EError kState = USPI::eErrorEditState;
    constexpr USPI::EError kArguments = USPI::eErrorEditArguments;
    constexpr USPI::EError kFailed = USPI::eErrorEditFailed;

    // The actions of the selection: per selected element in selection order,
    // its actions in tree order.
    CElementVector collectActions(const CElementVector& selection)
    {
        // An element that is selected twice, or together with its parent, would be collected
        // again, so callers check for a uniform level first.
        CElementVector actions(selection.getElementFactory());
        for (AElement* element : selection) {
            if (element != nullptr)
                element->collectActions(actions);
        }
        return actions;
    }

    void markAll(const CElementVector& actions)
    {
        for (AElement* action : actions)
            markChanged(action);
    }

    // X changes by dx; the needle position follows the change.
    void shiftX(AElement& element, double dx)
    {
        const float old = element.getX();
        element.setX(static_cast<float>(old + dx));
        // X is read back instead of using dx, so the needle position follows the value really
        // stored after rounding to float.
        element.setNpx(static_cast<double>(element.getNpx()) + (static_cast<double>(element.getX()) - old));
    }

    // The needle position moves by the growth of X and is not scaled itself: X 4 with factor 1.5
    // becomes 6, and the needle position rises by 2.
    void scaleX(AElement& element, double factor)
    {
        const float old = element.getX();
        element.setX(static_cast<float>(old * factor));
        element.setNpx(static_cast<double>(element.getNpx()) + (static_cast<double>(element.getX()) - old));
    }

    // The sibling at offset from the element in its parent, or null.
    RcElementPtr siblingOf(const AElement& element, std::int32_t offset)
    {
        const AElement* parent = element.getParent();
        if (parent == nullptr)
            return {};
        const std::int32_t index = parent->getChildIndex(&element);
        // A negative index means that the parent does not list the element. Callers take null as
        // "no neighbour on that side".
        return index < 0 ? RcElementPtr() : parent->getChildByNumber(index + offset);
    }

    // The precondition of the commands that edit actions. Later code counts on it: with at least
    // one element selected, taking the first or the last of the selection is valid.
    bool uniformSelection(const AEditCommand& command)
    {
        return command.getCombination() && !command.getSelection().empty() && command.getSelection().hasUniformLevel();
    }
} // namespace

// --- select element ------------------------------------------------------------

CECselectElement::CECselectElement(IUspManager* manager)
    : TEditCommand(manager)
{
    set("Mode", std::string("set"));
    setElement("SelectElement", nullptr);
    set("SelectElementVector", CElementVector(getElementFactory()));
}

// An empty selection is fine here, since this command is what fills it.
bool CECselectElement::checkState() { return static_cast<bool>(getCombination()); }
bool CECselectElement::undo() { return canUndo(); }

// Three modes: "set" takes the given elements, "toggle" applies them to the current selection, and
// "fill" takes a range of siblings. An unknown mode is reported as an argument error.
bool CECselectElement::apply()
{
    if (!checkState()) {
        report(kState, "CECselectElement::apply()");
        return false;
    }
    const std::string mode = argText("Mode");
    RcElementPtr target = argElement("SelectElement");
    RcArgumentPtr vectorArgument = getArgument("SelectElementVector");
    // Gathers the elements of the vector argument; "set" and "toggle" then add the single target,
    // so both arguments may be used at once.
    CElementVector given(getElementFactory());
    if (vectorArgument && vectorArgument->getElementVector() != nullptr)
        given = *vectorArgument->getElementVector();
    if (mode == "set") {
        given.add(target.get());
        set("NewSelection", given);
        return true;
    }
    if (mode == "toggle") {
        // Works on a vector built from the current selection and stores the result as an argument.
        CElementVector result(getSelection());
        given.add(target.get());
        result.toggle(given);
        set("NewSelection", result);
        return true;
    }
    if (mode == "fill") {
        RcElementPtr first = selected();
        AElement* parent = first ? first->getParent() : nullptr;
        // A range makes sense only among children of one parent. The combination has no parent, so
        // it can be neither end of a range.
        if (!first || !target || parent == nullptr || parent != target->getParent()) {
            report(kArguments, "CECselectElement::apply()");
            return false;
        }
        const std::int32_t i = parent->getChildIndex(first.get());
        const std::int32_t j = parent->getChildIndex(target.get());
        CElementVector result(getElementFactory());
        // The range includes both ends and runs from the lower index to the higher, whichever was
        // selected first: 4 and 1 give 1, 2, 3, 4. If both ends are the same element, it alone is
        // selected.
        for (std::int32_t k = std::min(i, j); k <= std::max(i, j); ++k)
            result.add(parent->getChildByNumber(k).get());
        set("NewSelection", result);
        return true;
    }
    report(kArguments, "CECselectElement::apply()");
    return false;
}

// --- select indexed element ----------------------------------------------------

CECselectIndexedElement::CECselectIndexedElement(IUspManager* manager)
    : TEditCommand(manager)
{
    set("PatternIndex", std::int32_t { -1 });
    set("SegmentIndex", std::int32_t { -1 });
    set("ActionIndex", std::int32_t { -1 });
}

bool CECselectIndexedElement::checkState() { return static_cast<bool>(getCombination()); }
bool CECselectIndexedElement::undo() { return canUndo(); }

// Turns three indexes into one selected element; all three at -1 mean the combination itself. A
// path that is malformed or leads nowhere returns false without a report, unlike a missing
// combination.
bool CECselectIndexedElement::apply()
{
    if (!checkState()) {
        report(kState, "CECselectIndexedElement::apply()");
        return false;
    }
    const std::int32_t p = argInt("PatternIndex");
    const std::int32_t s = argInt("SegmentIndex");
    const std::int32_t a = argInt("ActionIndex");
    // Only a path from the top names an element: -1 ends it.
    const bool named = (p == -1 && s == -1 && a == -1) || (p >= 0 && s == -1 && a == -1)
        || (p >= 0 && s >= 0 && a == -1) || (p >= 0 && s >= 0 && a >= 0);
    if (!named)
        return false;
    RcElementPtr combination = getCombination();
    RcElementPtr element = combination;
    // The combination is already held in element, so the pointer is needed only when a pattern is
    // named.
    if (p >= 0) {
        CElementPointer pointer(combination.get(), false);
        element = pointer.setIndexes(p, s, a);
    }
    if (!element)
        return false;
    CElementVector result(getElementFactory());
    result.add(element.get());
    set("NewSelection", result);
    return true;
}

// --- mirror selection ----------------------------------------------------------

CECmirrorSelection::CECmirrorSelection(IUspManager* manager)
    : TEditCommand(manager)
{
    set("Vertical", false);
}

bool CECmirrorSelection::checkState() { return uniformSelection(*this); }

bool CECmirrorSelection::apply()
{
    if (!checkState()) {
        report(kState, "CECmirrorSelection::apply()");
        return false;
    }
    mirror(argBool("Vertical"));
    return true;
}

// Runs the same mirror again: in the horizontal case, negating X and FFX twice gives back the old
// values.
bool CECmirrorSelection::undo()
{
    if (!checkState())
        return false;
    mirror(argBool("Vertical"));
    return true;
}

// Horizontal mirroring negates X and FFX of all the collected actions. Vertical mirroring also
// reverses the order of the children, and does so for the last selected element.
void CECmirrorSelection::mirror(bool vertical)
{
    CElementVector actions = collectActions(getSelection());
    if (!vertical) {
        // The needle positions are rebuilt as the running sum of the negated steps: X 1, 2, 3
        // becomes -1, -2, -3 with needle positions -1, -3, -6.
        double sum = 0.0;
        for (AElement* action : actions) {
            action->setX(-action->getX());
            sum += action->getX();
            action->setNpx(sum);
            action->setFFX(-action->getFFX());
            markChanged(action);
        }
        return;
    }
    // Without this return the next line would ask for the action at index -1.
    if (actions.empty())
        return;
    // Has to be read before the children are reversed, as afterwards another action stands at the
    // end.
    const float keep = actions.getAt(actions.size() - 1)->getY();
    RcElementPtr last = getSelection().getAt(getSelection().size() - 1);
    last->reverseChildren(true);
    // Only the last selected element turns round, so the walk runs over its
    // own actions.
    CElementVector reversed(getElementFactory());
    // Collected after the reversal, so the running sum and the tests for first and last below
    // follow the new order.
    last->collectActions(reversed);
    const std::int32_t n = reversed.size();
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        RcElementPtr action = reversed.getAt(i);
        action->setX(-action->getX());
        sum += action->getX();
        action->setNpx(sum);
        action->setFFX(-action->getFFX());
        // The action that now comes first gets no feed, and the new last one receives the kept Y.
        // A single action is both, and since the last test runs later, it ends up with its own Y.
        if (i == 0) {
            action->setFFX(0.0F);
            action->setY(0.0F);
        }
        if (i == n - 1)
            action->setY(keep);
        markChanged(action.get());
    }
}

// --- rotate selection ----------------------------------------------------------

CECrotateSelection::CECrotateSelection(IUspManager* manager)
    : TEditCommand(manager)
{
    set("Angle", 0.0);
}

bool CECrotateSelection::checkState() { return uniformSelection(*this); }

bool CECrotateSelection::apply()
{
    if (!checkState()) {
        report(kState, "CECrotateSelection::apply()");
        return false;
    }
    rotate(argReal("Angle"));
    return true;
}

// Turns by the negative angle, so the angle argument must still be the one that was applied.
bool CECrotateSelection::undo()
{
    if (!checkState())
        return false;
    rotate(-argReal("Angle"));
    return true;
}

// Turns each step as a vector by way of its length and direction. With an angle of 90 degrees, X 3
// and Y 4 have length 5 and become X -4 and Y 3. A step of zero length stays zero.
void CECrotateSelection::rotate(double angle)
{
    // The arc sine of 1 is half of pi.
    const double pi = 2.0 * std::asin(1.0);
    for (AElement* action : collectActions(getSelection())) {
        const double x = action->getX();
        const double y = action->getY();
        const double r = std::sqrt(y * y + x * x);
        // atan2 copes with X being zero and keeps the quadrant, which a plain quotient of Y and X
        // would lose.
        const double phi = std::atan2(y, x) + 2.0 * angle * pi / 360.0;
        action->setX(static_cast<float>(r * std::cos(phi)));
        action->setY(static_cast<float>(r * std::sin(phi)));
        markChanged(action);
    }
}

// --- track point selection -----------------------------------------------------

CECtrackPointSelection::CECtrackPointSelection(IUspManager* manager)
    : TEditCommand(manager)
{
    set("SingleElementMove", true);
    set("Resolution", 0.000001);
    set("OldPositionX", 0.0);
    set("OldFeedX", 0.0);
    set("OldFeedY", 1.0);
    set("NewPositionX", 0.0);
    set("NewFeedX", 0.0);
    set("NewFeedY", 1.0);
}

bool CECtrackPointSelection::checkState() { return uniformSelection(*this); }

bool CECtrackPointSelection::apply()
{
    if (!canApply()) {
        report(kState, "CECtrackSelection::apply() --> ! canApply()");
        return false;
    }
    if (!trackPoint(false)) {
        report(kFailed, "CECtrackSelection::apply()");
        return false;
    }
    return true;
}

bool CECtrackPointSelection::undo()
{
    if (!canUndo())
        return false;
    return trackPoint(true);
}

// Moves one point by the difference between the new and old arguments, so their absolute values do
// not matter: X from 2 to 2.5 adds 0.5, and undo adds -0.5. Returns false unless the selection
// comes to exactly one action.
bool CECtrackPointSelection::trackPoint(bool undo)
{
    const double sign = undo ? -1.0 : 1.0;
    const double dX = sign * (argReal("NewPositionX") - argReal("OldPositionX"));
    const double dFX = sign * (argReal("NewFeedX") - argReal("OldFeedX"));
    const double dFY = sign * (argReal("NewFeedY") - argReal("OldFeedY"));
    const bool single = argBool("SingleElementMove");
    CElementVector actions = collectActions(getSelection());
    bool result = false;
    if (actions.size() == 1) {
        RcElementPtr element = selected();
        const AElement* parent = element->getParent();
        const std::int32_t k = parent != nullptr ? parent->getChildIndex(element.get()) : 0;
        RcElementPtr next = siblingOf(*element, 1);
        // The first child takes no change of feed, so a drag moves it in X alone. An element
        // without a parent is treated the same way.
        const double fx = k == 0 ? 0.0 : dFX;
        const double fy = k == 0 ? 0.0 : dFY;
        shiftX(*element, dX);
        element->setFFX(static_cast<float>(element->getFFX() + fx));
        element->setY(static_cast<float>(element->getY() + fy));
        // The following step takes the opposite change, so the points behind it stay where they
        // were: steps 2 and 3 moved by 0.5 become 2.5 and 2.5, still 5 in total. Without single
        // mode the rest moves along.
        if (next && single) {
            shiftX(*next, -dX);
            next->setFFX(static_cast<float>(next->getFFX() - fx));
            next->setY(static_cast<float>(next->getY() - fy));
        }
        result = true;
    }
    markAll(actions);
    return result;
}

// --- track selection -----------------------------------------------------------

CECtrackSelection::CECtrackSelection(IUspManager* manager)
    : TEditCommand(manager)
{
    set("SingleElementMove", true);
    set("Resolution", 0.001);
    // Old and new values start out equal, so a run without arguments moves nothing.
    for (const char* name : { "OldPositionX", "OldFeedX", "NewPositionX", "NewFeedX" })
        set(name, 0.0);
    set("OldFeedY", 1.0);
    set("NewFeedY", 1.0);
    // Together with the right and bottom defaults this gives two equal rectangles of width and
    // height 2.
    for (const char* name : { "OldLeft", "OldTop", "NewLeft", "NewTop" })
        set(name, -1.0);
    for (const char* name : { "OldRight", "OldBottom", "NewRight", "NewBottom" })
        set(name, 1.0);
}

bool CECtrackSelection::checkState() { return uniformSelection(*this); }

bool CECtrackSelection::apply()
{
    if (!canApply()) {
        report(kState, "CECtrackFeedSelection::apply() --> ! canApply()");
        return false;
    }
    trackSelection(false);
    return true;
}

bool CECtrackSelection::undo()
{
    if (!canUndo())
        return false;
    trackSelection(true);
    return true;
}

// Compares the old and new rectangle: equal size means that the selection was moved, any other
// size that it was scaled. Both ways treat the first, middle and last collected actions
// differently.
void CECtrackSelection::trackSelection(bool undo)
{
    const bool single = argBool("SingleElementMove");
    // Builds the argument names from the prefix, such as "OldLeft". The order is left, top, right,
    // bottom, and the indexes 0 to 3 below depend on it.
    auto rect = [this](const char* prefix) {
        const std::string p = prefix;
        return std::array<float, 4> { static_cast<float>(argReal(p + "Left")), static_cast<float>(argReal(p + "Top")),
            static_cast<float>(argReal(p + "Right")), static_cast<float>(argReal(p + "Bottom")) };
    };
    const std::array<float, 4> oldRect = rect("Old");
    const std::array<float, 4> newRect = rect("New");
    CElementVector w = collectActions(getSelection());
    markAll(w);
    const std::int32_t n = w.size();
    if (n == 0)
        return;
    const double oldWidth = oldRect[2] - oldRect[0];
    const double oldHeight = oldRect[3] - oldRect[1];
    const double newWidth = newRect[2] - newRect[0];
    const double newHeight = newRect[3] - newRect[1];
    auto at = [&w](std::int32_t i) { return w.getAt(i).get(); };

    // Both sizes have to agree within 0.001; a change of the width alone already leads to scaling.
    if (std::fabs(oldWidth - newWidth) < 0.001 && std::fabs(oldHeight - newHeight) < 0.001) {
        const double sign = undo ? -1.0 : 1.0;
        // With equal sizes all edges move alike, so the right and bottom edges are enough to get
        // the distance.
        const double dx = sign * (newRect[2] - oldRect[2]);
        const double dy = sign * (newRect[3] - oldRect[3]);
        auto move = [&](AElement& a, double s) {
            shiftX(a, s * dx);
            a.setY(static_cast<float>(a.getY() + s * dy));
        };
        // A run of neighbouring actions moves as a whole by changing its first step, and the step
        // behind the run takes the change back. With X steps 1, 2, 3, 4, the middle two selected
        // and a move of 0.5 in single mode, the result is 1, 2.5, 3, 3.5: the total stays 10.
        for (std::int32_t c = 0; c < n; ++c) {
            AElement& current = *at(c);
            RcElementPtr prev = siblingOf(current, -1);
            RcElementPtr next = siblingOf(current, 1);
            // A sibling counts as part of the run only if it is also next to the action in the
            // collected vector, so the order of selection matters.
            const bool prevSelected = prev && c > 0 && prev.get() == at(c - 1);
            const bool nextSelected = next && c + 1 < n && next.get() == at(c + 1);
            // A lone action ends up here too, so its next sibling is balanced whatever single mode
            // says.
            if (c == 0) {
                move(current, 1.0);
                if (next && !nextSelected)
                    move(*next, -1.0);
            } else if (c < n - 1) {
                if (!prevSelected)
                    move(current, 1.0);
                if (next && !nextSelected)
                    move(*next, -1.0);
            } else if (!next) {
                if (single)
                    move(current, -1.0);
            } else {
                if (!prevSelected)
                    move(current, 1.0);
                if (single)
                    move(*next, -1.0);
            }
        }
        return;
    }

    double width = oldWidth;
    // Keeps the division below from a zero width, as when all points lie on one line; the height
    // gets the same care.
    if (std::fabs(width) < 0.001)
        width = 0.001;
    double height = oldHeight;
    if (std::fabs(height) < 0.001)
        height = 0.001;
    double sx = newWidth / width;
    double sy = newHeight / height;
    // Undo uses the reciprocal: a width going from 2 to 3 scales by 1.5 and back by about 0.667.
    // The lower limit keeps a factor of zero from being divided by.
    if (undo) {
        sx = 1.0 / std::max(sx, 0.001);
        sy = 1.0 / std::max(sy, 0.001);
    }
    // X and FFX follow the width and Y follows the height.
    auto scale = [sx, sy](AElement& a) {
        scaleX(a, sx);
        a.setFFX(static_cast<float>(a.getFFX() * sx));
        a.setY(static_cast<float>(a.getY() * sy));
    };
    for (std::int32_t c = 0; c < n; ++c) {
        AElement& current = *at(c);
        RcElementPtr next = siblingOf(current, 1);
        // An unselected next sibling is scaled with the action; a selected one is left to its own
        // turn, or it would be scaled twice.
        const bool nextSelected = next && c + 1 < n && next.get() == at(c + 1);
        if (c == 0) {
            scale(current);
            if (next && !nextSelected)
                scale(*next);
        } else if (c < n - 1) {
            scale(current);
            if (next && !nextSelected)
                scale(*next);
        } else if (next) {
            scale(current);
            // Single mode decides about the sibling behind the last action only; the branches
            // above do not ask for it.
            if (single)
                scale(*next);
        }
    }
}

} // namespace USP

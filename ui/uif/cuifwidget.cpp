/*
 * Turns kit messages into callback runs and paints a widget from its model and its looks.
 * message() handles showing, hiding, pointer moves and gestures; the model yields a state number,
 * that number selects a look, and draw() paints frame, pictures and texts from it. A widget that
 * is shown but not visible is collapsed to an empty rectangle, and modelChanged() moves it between
 * the two forms. Redraws are gathered in one dirty rectangle shared by all widgets until
 * flushDirtyRect() paints it. Callbacks, looks, the visibility model and the timed action are held
 * by reference and given back in the destructor.
 */
#include "ui/uif/cuifwidget.h"
#include "ui/uif/cuifhtmlpanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "frame/ossi/ossiassert.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "ui/uif/cuifactionpostoactioncb.h"
#include "ui/uif/cuifbitmapcbregistry.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifbitmapprovidercache.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuifactiongesturecb.h"
#include "ui/uif/iuifactionposcb.h"
#include "ui/uif/iuifbitmapprovider.h"
#include "ui/uif/iuifnumericvalueprovider.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {

namespace {

    template <class T> bool holds(const std::vector<T*>& list, const T* entry)
    {
        return std::find(list.begin(), list.end(), entry) != list.end();
    }

    template <class T> std::size_t addOnce(std::vector<T*>& list, T* entry)
    {
        // The list holds one reference per entry. Null and an entry already present change
        // nothing, so the size returned doesn't tell whether something was added.
        if (entry != nullptr && !holds(list, entry)) {
            entry->addRef();
            list.push_back(entry);
        }
        return list.size();
    }

    template <class T> void removeEntry(std::vector<T*>& list, T* entry)
    {
        // Releases only what was really in the list. Without the count check, removing an unknown
        // entry would give back a reference that belongs to somebody else.
        if (entry != nullptr && std::erase(list, entry) > 0)
            entry->release();
    }

    template <class T> void releaseAll(std::vector<T*>& list)
    {
        // The list is emptied before the first release, so code that runs from a destructor and
        // looks at it finds no pointers that are already released.
        std::vector<T*> entries;
        entries.swap(list);
        for (T* entry : entries)
            entry->release();
    }

    // Over the entries held when the run begins, each kept alive until the run
    // is over; one removed meanwhile is skipped.
    template <class T, class F> void runList(const std::vector<T*>& list, F call)
    {
        if (list.empty())
            return;
        // A callback may add or remove entries, which could move the live vector's storage under
        // the loop, so the loop walks a copy. Entries added meanwhile wait for the next run.
        const std::vector<T*> snapshot = list;
        for (T* entry : snapshot)
            entry->addRef();
        for (T* entry : snapshot) {
            // With A, B and C in the list, if A removes B, then A and C run. B's pointer stays
            // valid for this check because of the reference taken above.
            if (holds(list, entry))
                call(entry);
        }
        for (T* entry : snapshot)
            entry->release();
    }

    // A new wrapper each time: no duplicate check.
    std::size_t addWrapped(std::vector<IUIFActionPosCB*>& list, IUIFActionCB* action)
    {
        // An action added twice therefore runs twice per event. The caller gets the list size and
        // not the wrapper, which is what the remove methods compare with.
        if (action != nullptr) {
            IUIFActionPosCB* wrapper = new CUIFActionPosToActionCB(action);
            wrapper->addRef();
            list.push_back(wrapper);
        }
        return list.size();
    }

    void runActions(const std::vector<IUIFActionCB*>& list, CUIFWidget* widget)
    {
        runList(list, [widget](IUIFActionCB* action) { action->execute(widget); });
    }

    // Never destroyed, like the kit's tree that the listeners outlive.
    std::vector<IUIFActionCB*>& globalClickListeners()
    {
        static auto* list = new std::vector<IUIFActionCB*>;
        return *list;
    }

    // Meaningful only while gDirtyPending is set; after a flush it still holds the rectangle
    // painted last.
    PegRect gDirtyRect;
    bool gDirtyPending = false;

    void paint(const PegRect& rect)
    {
        PegScreen* screen = PegThing::screen();
        PegPresentationManager* root = PegThing::presentationManager();
        if (screen == nullptr || root == nullptr)
            return;
        // The screen must know the rectangle before the tree draws from its root. When there is no
        // screen or root, a flushed rectangle is lost, because flushDirtyRect() has already
        // cleared its flag.
        screen->invalidate(rect);
        root->draw();
    }

    bool isNamed(const std::optional<std::string>& name, const char* text) { return name.has_value() && *name == text; }

} // namespace

// ---- timed actions

CUIFWidget::CActionTimed::CActionTimed(IUIFActionCB* action, int first, int period)
    : mFirst(first)
    , mPeriod(period)
{
    assignReference(mAction, action);
}

CUIFWidget::CActionTimed::~CActionTimed()
{
    // The queue has this object as the timer's target, so the timer must go before the object
    // does.
    stop();
    dropReference(mAction);
}

void CUIFWidget::CActionTimed::execute(CUIFWidget*)
{
    // Both values are queue ticks worked out by startTimedAction(). That method only builds the
    // object; nothing is timed until this one runs.
    if (PegMessageQueue* queue = messageQueue())
        queue->setTimer(this, kTimedActionTimer, mFirst, mPeriod);
}

void CUIFWidget::CActionTimed::stop()
{
    if (PegMessageQueue* queue = messageQueue())
        queue->killTimer(this, kTimedActionTimer);
}

int CUIFWidget::CActionTimed::message(const PegMessage& msg)
{
    if (msg.type != PegMessage::timer || msg.data != kTimedActionTimer)
        return PegThing::message(msg);
    // The action may start the next timed action of the widget, which drops
    // this one: it stays until its own handler is done.
    const bool held = getRefCount() > 0;
    // An object that nobody counts is left alone: addRef() and release() would take it from 0 to 1
    // and back to 0, the point at which a counted object goes away.
    if (held)
        addRef();
    // Actions run by the timer get a null widget, unlike those run from the widget's lists, so
    // they must not rely on the argument.
    if (mAction != nullptr)
        mAction->execute(nullptr);
    // This may be the last reference, so no member is used after it.
    if (held)
        release();
    return 0;
}

void CUIFWidget::CActionStopTimed::execute(CUIFWidget*)
{
    // Only the timer is killed. The widget keeps the timed action, and executing that again starts
    // it anew.
    if (mWidget != nullptr && mWidget->getTimedAction() != nullptr)
        mWidget->getTimedAction()->stop();
}

void CUIFWidget::CActionFreeResources::execute(CUIFWidget*)
{
    if (mWidget != nullptr)
        mWidget->freeResources(mMode);
}

// ---- construction

CUIFWidget::CUIFWidget(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id, std::uint16_t style)
    : PegThing(PegRect(), id, style)
    , mX(x)
    , mY(y)
    , mWidth(width)
    , mHeight(height)
{
    setType(typeWidget);
    // There is no parent yet, so the rectangle isn't shifted; the show message computes it again.
    updateSize();
}

CUIFWidget::CUIFWidget(const CUIFWidget& other)
    : PegThing(PegRect(), other.getId(), other.getStyle())
    , CUIFModelCB(other)
    , IUIFBitmapCB(other)
    , mX(other.mX)
    , mY(other.mY)
    , mWidth(other.mWidth)
    , mHeight(other.mHeight)
    , mHelpId(other.mHelpId)
    , mTag(other.mTag)
    , mTakesTouches(other.mTakesTouches)
{
    setType(other.getType());
    setSignals(other.getSignals());
    // Being shown and holding the pointer belong to the source's place in
    // the tree, not to its look.
    addStatus(static_cast<std::uint16_t>(other.getStatus() & ~(statusShown | statusHasCapture)));
    // Looks are copied, whereas the actions below are shared by reference. The gesture, show, hide
    // and pointer lists, the visibility model and the timed action aren't carried over.
    for (const CUIFVisualAspect* aspect : other.mAspects)
        setVisualAspect(new CUIFVisualAspect(*aspect));
    for (IUIFActionCB* action : other.mActionCBs)
        addOnce(mActionCBs, action);
    updateSize();
    for (PegThing* child = other.first(); child != nullptr; child = child->next()) {
        // Children of another type are left out. clone() is expected to bring a child's own
        // children along, and appending at the end keeps the source's order.
        if (child->getType() != typeWidget)
            continue;
        if (auto* widget = dynamic_cast<CUIFWidget*>(child))
            addChildAtEnd(widget->clone(), false);
    }
}

CUIFWidget::~CUIFWidget()
{
    if (mVisibilityModel != nullptr) {
        // The widget leaves the listener list first, so that a model that lives on doesn't call a
        // destroyed widget.
        mVisibilityModel->removeListener(this);
        dropReference(mVisibilityModel);
    }
    if (mTimedAction != nullptr) {
        // Dropping the reference isn't enough: startTimedAction() hands the object out, and
        // another holder would keep its timer running.
        mTimedAction->stop();
        dropReference(mTimedAction);
    }
    releaseCallbacks();
    releaseAll(mAspects);
}

void CUIFWidget::releaseCallbacks()
{
    releaseAll(mActionCBs);
    releaseAll(mGestureCBs);
    releaseAll(mHideCBs);
    releaseAll(mPointerDownCBs);
    releaseAll(mPointerUpCBs);
    releaseAll(mPointerMoveCBs);
    releaseAll(mShowCBs);
}

// ---- messages

PegThing* CUIFWidget::findThingAt(const PegPoint& point)
{
    PegThing* found = PegThing::findThingAt(point);
    // Only a hit on the widget itself is given up when it takes no touches; a child that was hit
    // is still returned.
    if (found != this || mTakesTouches)
        return found;
    return nullptr;
}

int CUIFWidget::message(const PegMessage& msg)
{
    switch (msg.type) {
    case PegMessage::resize: {
        const int result = PegThing::message(msg);
        // Remembers the new size, since updateSize() and modelChanged() rebuild the rectangle from
        // these two members.
        mWidth = static_cast<std::int16_t>(msg.rect.width());
        mHeight = static_cast<std::int16_t>(msg.rect.height());
        return result;
    }
    case PegMessage::hide: {
        // Read before the kit handles the message, which may change it. Hiding a widget that
        // wasn't shown runs no callbacks.
        const bool wasShown = isShown();
        const int result = PegThing::message(msg);
        if (!wasShown)
            return result;
        // A collapsed widget either ran its hide callbacks in modelChanged() or never ran its show
        // callbacks, so running them here would break the pairing. The flag is cleared for the
        // next show.
        if (mCollapsed)
            mCollapsed = false;
        else
            runHideCBs();
        CUIFBitmapCBRegistry::unregisterCallback(this, nullptr);
        return result;
    }
    case PegMessage::show:
        // The parent is known by now, so the rectangle can be placed inside it. This also gives
        // back the full size after an earlier collapse, and it must come before collapse(), which
        // would otherwise be undone.
        updateSize();
        if (isVisible())
            runShowCBs();
        else
            collapse();
        return PegThing::message(msg);
    case PegMessage::pointerMove:
        onPointerMove(msg);
        return PegThing::message(msg);
    case PegMessage::pointerDown:
        if (wantsPlayPauseDecoration(nullptr))
            CUIFBitmapCBRegistry::togglePlayPause(this, nullptr);
        return PegThing::message(msg);
    case PegMessage::destroySelf:
        // Completes what destroyLater() began. Nothing after this call may touch the widget.
        destroy(this);
        return 0;
    default:
        break;
    }
    if (msg.type < PegMessage::firstGesture || msg.type > PegMessage::lastGesture)
        return PegThing::message(msg);

    // These three types take the pointer and 44, 47 and 50 give it back. While the widget holds
    // it, onPointerMove() also reports moves made with the pointer pressed.
    PegPresentationManager* root = presentationManager();
    switch (msg.type) {
    case 42:
    case 45:
    case 48:
        if (root != nullptr)
            root->capturePointer(this);
        break;
    case 44:
    case 47:
    case 50:
        // Repeats until the capture status is gone, so one release per gesture is not assumed to
        // be enough.
        while (root != nullptr && hasStatus(statusHasCapture))
            root->releasePointer(this);
        break;
    default:
        break;
    }
    CUIFGestureRecord gesture;
    gesture.movementX = msg.movementX();
    gesture.movementY = msg.movementY();
    // Message 42 becomes code 1 and message 50 becomes code 9. Gesture callbacks see these codes,
    // not the kit's numbers.
    gesture.code = msg.type - 41;
    gesture.x = msg.point.x;
    gesture.y = msg.point.y;
    gesture.value = msg.floatData();
    runGestureCBs(gesture);
    return 0;
}

// ---- callback lists

std::size_t CUIFWidget::addActionCB(IUIFActionCB* action) { return addOnce(mActionCBs, action); }

std::size_t CUIFWidget::addGestureCB(IUIFActionGestureCB* action) { return addOnce(mGestureCBs, action); }

std::size_t CUIFWidget::addHideCB(IUIFActionCB* action) { return addOnce(mHideCBs, action); }

std::size_t CUIFWidget::addShowCB(IUIFActionCB* action) { return addOnce(mShowCBs, action); }

std::size_t CUIFWidget::addPointerDownCB(IUIFActionPosCB* action) { return addOnce(mPointerDownCBs, action); }

std::size_t CUIFWidget::addPointerUpCB(IUIFActionPosCB* action) { return addOnce(mPointerUpCBs, action); }

std::size_t CUIFWidget::addPointerMoveCB(IUIFActionPosCB* action) { return addOnce(mPointerMoveCBs, action); }

std::size_t CUIFWidget::addPointerDownAction(IUIFActionCB* action) { return addWrapped(mPointerDownCBs, action); }

std::size_t CUIFWidget::addPointerUpAction(IUIFActionCB* action) { return addWrapped(mPointerUpCBs, action); }

void CUIFWidget::removeActionCB(IUIFActionCB* action) { removeEntry(mActionCBs, action); }

void CUIFWidget::removeGestureCB(IUIFActionGestureCB* action) { removeEntry(mGestureCBs, action); }

void CUIFWidget::removeHideCB(IUIFActionCB* action) { removeEntry(mHideCBs, action); }

void CUIFWidget::removePointerDownCB(IUIFActionPosCB* action) { removeEntry(mPointerDownCBs, action); }

void CUIFWidget::removePointerUpCB(IUIFActionPosCB* action) { removeEntry(mPointerUpCBs, action); }

void CUIFWidget::removePointerMoveCB(IUIFActionPosCB* action) { removeEntry(mPointerMoveCBs, action); }

void CUIFWidget::removeShowCB(IUIFActionCB* action) { removeEntry(mShowCBs, action); }

void CUIFWidget::runActionCBs() { runActions(mActionCBs, this); }

void CUIFWidget::runHideCBs() { runActions(mHideCBs, this); }

void CUIFWidget::runShowCBs() { runActions(mShowCBs, this); }

void CUIFWidget::runPointerDownCBs(const CUIFPositionRecord& position)
{
    runList(mPointerDownCBs, [&](IUIFActionPosCB* action) { action->execute(this, position); });
}

void CUIFWidget::runPointerUpCBs(const CUIFPositionRecord& position)
{
    runList(mPointerUpCBs, [&](IUIFActionPosCB* action) { action->execute(this, position); });
}

void CUIFWidget::runPointerMoveCBs(const CUIFPositionRecord& position)
{
    runList(mPointerMoveCBs, [&](IUIFActionPosCB* action) { action->execute(this, position); });
}

void CUIFWidget::runGestureCBs(const CUIFGestureRecord& gesture)
{
    runList(mGestureCBs, [&](IUIFActionGestureCB* action) { action->execute(this, gesture); });
}

void CUIFWidget::addGlobalClickListener(IUIFActionCB* action) { addOnce(globalClickListeners(), action); }

void CUIFWidget::removeGlobalClickListener(IUIFActionCB* action) { removeEntry(globalClickListeners(), action); }

void CUIFWidget::runGlobalClickListeners(CUIFWidget* widget) { runActions(globalClickListeners(), widget); }

std::size_t CUIFWidget::getGlobalClickListenerCount() { return globalClickListeners().size(); }

// ---- models and looks

void CUIFWidget::setVisibilityModel(CUIFPresentationModel* model)
{
    // Null is ignored, so a model can be replaced but not taken away here. Setting the same model
    // again must not register the widget twice.
    if (model == nullptr || model == mVisibilityModel)
        return;
    // Must come before the assignment, which may drop the last reference to the old model.
    if (mVisibilityModel != nullptr)
        mVisibilityModel->removeListener(this);
    assignReference(mVisibilityModel, model);
    mVisibilityModel->addListener(this);
    // A widget that isn't shown needs nothing now, because the show message asks isVisible()
    // itself.
    if (isShown())
        modelChanged();
}

void CUIFWidget::onPointerMove(const PegMessage& msg)
{
    // Moves without a press are reported in any case, pressed ones only while the widget holds the
    // pointer. The drag passed on below doesn't depend on the capture, but needs some horizontal
    // movement.
    const bool pressed = msg.data == 1;
    if (!pressed || hasStatus(statusHasCapture)) {
        CUIFPositionRecord position;
        position.movementX = msg.movementX();
        position.movementY = msg.movementY();
        position.x = msg.point.x;
        position.y = msg.point.y;
        position.pressed = pressed;
        runPointerMoveCBs(position);
    }
    if (pressed && msg.movementX() != 0)
        CUIFBitmapCBRegistry::onDrag(this, nullptr, 1, msg.movementX());
}

void CUIFWidget::modelChanged()
{
    if (!isShown())
        return;
    const bool visible = isVisible();
    // A copy of the rectangle, because resize() changes the original while its corner is still
    // needed.
    const PegRect outer = outerRect();
    if (visible && mCollapsed) {
        mCollapsed = false;
        // The bounds are inclusive, hence the -1: left 10 and width 20 give right 29. The size
        // comes from the members, since the collapsed rectangle no longer has one.
        resize(PegRect(outer.left, outer.top, outer.left + mWidth - 1, outer.top + mHeight - 1));
        if (isShown()) {
            runShowCBs();
            addDirtyRect(clipRect());
        }
    } else if (!visible && !mCollapsed) {
        // Taken before the collapse. Afterwards the clip rectangle is empty, addDirtyRect() would
        // ignore it and the old picture would stay on the screen.
        const PegRect old = clipRect();
        mCollapsed = true;
        // Right and bottom lie one before left and top, which makes the rectangle empty: a corner
        // at 10, 5 gives 10, 5, 9, 4. The corner is kept for coming back.
        resize(PegRect(outer.left, outer.top, outer.left - 1, outer.top - 1));
        if (isShown()) {
            runHideCBs();
            addDirtyRect(old);
        }
    } else {
        // Nothing changed in visibility here: the widget is either visible at full size or hidden
        // and collapsed. In the second case redraw() does nothing.
        ZEL_ASSERT(visible || outerRect().isEmpty());
        redraw(false);
    }
}

void CUIFWidget::collapse()
{
    // The quiet form used while being shown: the rectangles are set directly, with no callbacks
    // and no dirty rectangle, because the widget hasn't appeared yet.
    mCollapsed = true;
    const PegRect& outer = outerRect();
    const PegRect empty(outer.left, outer.top, outer.left - 1, outer.top - 1);
    setOuterRect(empty);
    setClientRect(empty);
    updateClip();
}

void CUIFWidget::setVisualAspect(CUIFVisualAspect* aspect)
{
    if (aspect == nullptr)
        return;
    // There is at most one look per state, so a look for a known state takes the old one's place.
    // Changing the state of a look already in the list would bypass this rule.
    for (CUIFVisualAspect*& held : mAspects) {
        if (held->getState() == aspect->getState()) {
            assignReference(held, aspect);
            return;
        }
    }
    aspect->addRef();
    mAspects.push_back(aspect);
}

CUIFVisualAspect* CUIFWidget::findVisualAspect(std::int32_t state) const
{
    for (CUIFVisualAspect* aspect : mAspects) {
        if (aspect->getState() == state)
            return aspect;
    }
    return nullptr;
}

CUIFVisualAspect* CUIFWidget::getVisualAspect(std::int32_t state)
{
    // Creates what is missing, unlike findVisualAspect(). The disabled states 1, 3 and 5 start as
    // copies of 0, 2 and 4; other states start with an empty look.
    if (CUIFVisualAspect* aspect = findVisualAspect(state))
        return aspect;
    CUIFVisualAspect* source = nullptr;
    bool fromNormal = false;
    switch (state) {
    case 1:
        source = findVisualAspect(0);
        fromNormal = true;
        break;
    case 3:
        source = findVisualAspect(2);
        break;
    case 5:
        source = findVisualAspect(4);
        if (source != nullptr)
            break;
        // Returned as it is and not stored for state 5, so its getState() gives 1. A look set for
        // state 5 later is still found first.
        if (CUIFVisualAspect* disabled = findVisualAspect(1))
            return disabled;
        source = findVisualAspect(0);
        fromNormal = true;
        break;
    default:
        break;
    }
    CUIFVisualAspect* aspect = source != nullptr ? new CUIFVisualAspect(*source) : new CUIFVisualAspect();
    // Must happen before the look is stored. A copy of look 0 that still had state 0 would replace
    // the normal look in setVisualAspect().
    aspect->setState(state);
    if (source != nullptr) {
        // The disabled forms: flat frame, drawing effect 2, and no fill for
        // those derived from the normal look.
        if (aspect->getBorderStyle() == 4)
            aspect->setBorderStyle(5);
        // The find methods are used so that no picture part is made just to set its mode. The
        // descriptors belong to the copy, so the source look keeps its own mode.
        if (CUIFBitmapDescriptor* background = aspect->findBackgroundBitmap())
            background->setDrawMode(2);
        if (CUIFBitmapDescriptor* icon = aspect->findIconBitmap())
            icon->setDrawMode(2);
        if (fromNormal)
            aspect->getFillColor().setHasRGB(false);
    }
    // From here on the list holds the look and later calls find it. Changes made to the source
    // look afterwards don't reach it.
    setVisualAspect(aspect);
    return aspect;
}

CUIFVisualAspect* CUIFWidget::getCurrentVisualAspect()
{
    const std::int32_t state = getState();
    if (CUIFVisualAspect* aspect = findVisualAspect(state))
        return aspect;
    // Disabled looks are derived on demand and kept. The others fall back without creating: an
    // active, selected widget in state 4 with no look 4 gets look 2, or else look 0. The result is
    // null when there is no look 0 either.
    if (state == 1 || state == 3 || state == 5)
        return getVisualAspect(state);
    if (isSelected()) {
        if (CUIFVisualAspect* selected = findVisualAspect(2))
            return selected;
    }
    return findVisualAspect(0);
}

void CUIFWidget::setTextForAllAspects(IUIFTextProvider* provider)
{
    // Makes the text part where a look has none. Looks added later aren't reached, except those
    // derived from one that has the provider by then.
    for (CUIFVisualAspect* aspect : mAspects)
        aspect->getTextDescriptor()->setTextProvider(provider);
}

void CUIFWidget::destroyLater()
{
    // The widget goes when the queue delivers the message and not inside this call, so a callback
    // of the widget can ask for its removal.
    PegMessageQueue* queue = messageQueue();
    ZEL_ASSERT(queue != nullptr);
    if (queue != nullptr)
        queue->push(PegMessage(PegMessage::destroySelf, this));
}

void CUIFWidget::freeResources(std::int32_t mode)
{
    // Mode 1 covers the whole subtree, mode 0 this widget alone, and mode 2 leaves the looks alone
    // and flushes the shared cache. Other modes do nothing.
    if (mode == 1) {
        for (PegThing* child = first(); child != nullptr; child = child->next()) {
            if (auto* widget = dynamic_cast<CUIFWidget*>(child))
                widget->freeResources(1);
        }
    }
    if (mode == 0 || mode == 1) {
        for (CUIFVisualAspect* aspect : mAspects)
            aspect->freeResources();
    }
    if (mode == 2)
        CUIFBitmapProviderCache::getInstance().flush();
}

std::int32_t CUIFWidget::getState()
{
    // Without a model the state is 0, although isEnabled() says false then. With one, active wins
    // over selected, and each disabled state is one above its enabled form: 4 and 5, 2 and 3, 0
    // and 1.
    if (getPresentationModel() == nullptr)
        return 0;
    if (isEnabled())
        return isActive() ? 4 : isSelected() ? 2 : 0;
    return isActive() ? 5 : isSelected() ? 3 : 1;
}

const char* CUIFWidget::getHelpId()
{
    // The widget's own id wins; the model is asked only while none is set.
    if (mHelpId.has_value())
        return mHelpId->c_str();
    if (CUIFPresentationModel* model = getPresentationModel())
        return model->getHelpId();
    return nullptr;
}

bool CUIFWidget::isActive()
{
    CUIFPresentationModel* model = getPresentationModel();
    return model != nullptr && model->isActive();
}

bool CUIFWidget::isEnabled()
{
    CUIFPresentationModel* model = getPresentationModel();
    return model != nullptr && model->isEnabled();
}

bool CUIFWidget::isSelected()
{
    CUIFPresentationModel* model = getPresentationModel();
    return model != nullptr && model->isSelected();
}

bool CUIFWidget::isVisible()
{
    // Both models must agree. A widget without a presentation model is not visible, so a show
    // message collapses it.
    if (mVisibilityModel != nullptr && !mVisibilityModel->isVisible())
        return false;
    CUIFPresentationModel* model = getPresentationModel();
    return model != nullptr && model->isVisible();
}

bool CUIFWidget::isEmpty()
{
    if (first() != nullptr)
        return false;
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    if (aspect == nullptr)
        return true;
    if (!aspect->isEmpty())
        return false;
    CUIFPresentationModel* model = getPresentationModel();
    if (model == nullptr)
        return true;
    // The look counts a text only with a provider of its own, but the second text can also come
    // from the model. A look with just a colour for it is therefore not empty while the model
    // offers a text or a number.
    const CUIFTextDescriptor* second = aspect->findSecondTextDescriptor();
    if (second == nullptr || !second->getColor().hasRGB())
        return true;
    return model->getTextProvider() == nullptr && model->getNumericValueProvider() == nullptr;
}

bool CUIFWidget::isTransparent()
{
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    return aspect != nullptr && !aspect->getFillColor().hasRGB();
}

void CUIFWidget::setPosition(const PegPoint& position)
{
    // Only recorded here; the rectangle follows at the next updateSize(), for example on a show
    // message.
    mX = static_cast<std::int16_t>(position.x);
    mY = static_cast<std::int16_t>(position.y);
}

void CUIFWidget::redraw(bool immediate)
{
    if (!isShown() || !isVisible())
        return;
    // With a rectangle already pending, even an immediate request joins it and waits for the
    // flush.
    if (immediate && !gDirtyPending)
        paint(clipRect());
    else
        addDirtyRect(clipRect());
}

void CUIFWidget::updateSize()
{
    // With x 10, width 20 and a parent whose client area starts at 100, the span 10 to 29 becomes
    // 110 to 129. mX and mY stay relative to the parent.
    PegRect rect(mX, mY, mX + mWidth - 1, mY + mHeight - 1);
    if (const PegThing* up = parent())
        rect.shift(up->clientRect().left, up->clientRect().top);
    setOuterRect(rect);
    initClient();
    updateClip();
}

void CUIFWidget::bitmapChanged(IUIFBitmapProvider*) { redraw(false); }

bool CUIFWidget::wantsPlayPauseDecoration(IUIFBitmapProvider*)
{
    // An unnamed widget matches neither name and so wants the decoration.
    return !isNamed(mName, "_background") && !isNamed(mName, "_noPlayPauseDecoration");
}

void CUIFWidget::showHTML(const char* text)
{
    addStatus(statusContainer);
    const CUIFVisualAspect* aspect = getCurrentVisualAspect();
    // Keeps the panel clear of the frame: a widget 100 wide with border style 2 gets a panel 94
    // wide, starting at 3.
    const std::int16_t inset = aspect != nullptr && aspect->getBorderStyle() >= 2 ? 3 : 0;
    auto* panel = new CUIFHTMLPanel(
        inset, inset, static_cast<std::int16_t>(mWidth - 2 * inset), static_cast<std::int16_t>(mHeight - 2 * inset));
    addChild(panel, false);
    panel->loadPage(text, true);
}

void CUIFWidget::setHelpId(const char* helpId)
{
    if (helpId != nullptr)
        mHelpId = helpId;
    else
        mHelpId.reset();
}

void CUIFWidget::setName(const char* name)
{
    if (name != nullptr)
        mName = name;
    else
        mName.reset();
}

const char* CUIFWidget::getName() const { return mName.has_value() ? mName->c_str() : nullptr; }

// ---- timed actions

CUIFWidget::CActionTimed* CUIFWidget::startTimedAction(
    std::int32_t delayMs, std::int32_t periodMs, IUIFActionCB* action)
{
    if (mTimedAction != nullptr) {
        mTimedAction->stop();
        dropReference(mTimedAction);
    }
    ZEL_ASSERT(action != nullptr);
    // The division rounds down. A delay shorter than one tick still waits one tick, while a period
    // shorter than one tick becomes 0.
    const int first = std::max(delayMs / PegMessageQueue::tickMs, 1);
    const int period = std::max(periodMs / PegMessageQueue::tickMs, 0);
    assignReference(mTimedAction, new CActionTimed(action, first, period));
    // The reference belongs to the widget, and the next call drops it. A caller that keeps the
    // pointer longer needs a reference of its own.
    return mTimedAction;
}

IUIFActionCB* CUIFWidget::createStopTimedAction() { return new CActionStopTimed(this); }

IUIFActionCB* CUIFWidget::createFreeResourcesAction(std::int32_t mode) { return new CActionFreeResources(this, mode); }

// ---- the dirty rectangle

void CUIFWidget::addDirtyRect(const PegRect& rect)
{
    if (rect.isEmpty())
        return;
    // One rectangle covers all requests, so 0 to 9 joined with 20 to 29 also repaints the gap.
    // When nothing is pending, the old value is stale and is replaced.
    gDirtyRect = gDirtyPending ? gDirtyRect | rect : rect;
    gDirtyPending = true;
}

void CUIFWidget::flushDirtyRect()
{
    if (!gDirtyPending)
        return;
    // Cleared before painting, so that a redraw requested while drawing starts a new rectangle and
    // isn't wiped out afterwards.
    gDirtyPending = false;
    paint(gDirtyRect);
}

bool CUIFWidget::isDirtyRectPending() { return gDirtyPending; }

PegRect CUIFWidget::getDirtyRect() { return gDirtyRect; }

// ---- drawing

void CUIFWidget::drawPixelLine(int x1, int y1, int x2, int y2, std::uint32_t colour)
{
    if (PegScreen* screen = PegThing::screen())
        screen->line(x1, y1, x2, y2, PegColor(colour, colour, PegColor::noFill), 1);
}

void CUIFWidget::drawCutCornerFrame(const PegRect& r, std::uint32_t c)
{
    // Each corner is cut by a diagonal over two pixels. For 0, 0, 19, 9 the top edge runs from 16
    // to 2, the first diagonal from 2, 0 to 0, 2, and the left edge from there down to 6, where
    // the last diagonal ends at 7.
    const int L = r.left;
    const int T = r.top;
    const int R = r.right;
    const int B = r.bottom;
    drawPixelLine(R - 3, T, L + 2, T, c);
    drawPixelLine(L + 2, T, L, T + 2, c);
    drawPixelLine(L, T + 2, L, B - 3, c);
    drawPixelLine(R - 2, T, R, T + 2, c);
    drawPixelLine(R, T + 2, R, B - 2, c);
    drawPixelLine(R, B - 2, R - 2, B, c);
    drawPixelLine(R - 2, B, L + 2, B, c);
    drawPixelLine(L + 2, B, L, B - 2, c);
}

void CUIFWidget::draw()
{
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr)
        return;
    screen->beginDraw(this);
    if (isShown() && isVisible()) {
        // A snapshot stands in for the whole widget, children and overlay included. This path
        // needs its own endDraw() to match beginDraw().
        if (mSnapshot != nullptr) {
            screen->bitmap(PegPoint { clientRect().left, clientRect().top }, mSnapshot, 0);
            screen->endDraw();
            return;
        }
        // Told first, so that changes the model makes here can still affect the look chosen below.
        if (CUIFPresentationModel* model = getPresentationModel())
            model->beforeDraw(this);
        drawFrame();
        drawImagesAndTexts();
        drawChildren();
        drawOverlay();
    }
    screen->endDraw();
}

void CUIFWidget::drawString(const PegPoint& point, const char* text, const PegColor& color, const PegFont* font)
{
    if (PegScreen* screen = PegThing::screen(); screen != nullptr && text != nullptr)
        screen->drawText(point, text, color, font, -1);
}

void CUIFWidget::drawEllipse(const PegRect& rect, const PegColor& color, std::int32_t frameWidth)
{
    if (PegScreen* screen = PegThing::screen())
        screen->ellipse(rect, color, frameWidth);
}

void CUIFWidget::drawFrame()
{
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    PegScreen* screen = PegThing::screen();
    if (aspect == nullptr || screen == nullptr)
        return;
    const CUIFColor& border = aspect->getBorderColor();
    const CUIFColor& fill = aspect->getFillColor();
    const std::int32_t style = aspect->getBorderStyle();
    // Style 1 has no frame, style 3 one of two pixels, other styles one pixel. Without a border
    // colour the width is 0 whatever the style.
    int frameWidth = style == 1 ? 0 : style == 3 ? 2 : 1;
    if (!border.hasRGB())
        frameWidth = 0;
    const std::uint8_t flags = fill.hasRGB() ? fill.getKitFillFlags() : PegColor::noFill;
    if (!border.hasRGB() && !fill.hasRGB())
        return;
    const PegColor record(border.getWord(), fill.getWord(), flags);
    const PegRect& r = outerRect();
    switch (style) {
    case 7: {
        // The fill is one pixel smaller on each side, which puts its corner pixels exactly on the
        // diagonals of the cut corners, so nothing sticks out.
        if (fill.hasRGB())
            screen->rectangle(PegRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1),
                PegColor(fill.getWord(), fill.getWord(), flags), 0);
        drawCutCornerFrame(r, border.hasRGB() ? border.getWord() : fill.getWord());
        break;
    }
    case 8:
        screen->ellipse(r, record, frameWidth);
        break;
    default:
        screen->rectangle(r, record, frameWidth);
        if (frameWidth != 0 && (flags & 0x21) == 0x21)
            screen->rectangle(r, PegColor(border.getWord(), fill.getWord(), PegColor::noFill), frameWidth);
        break;
    }
}

void CUIFWidget::drawImagesAndTexts()
{
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    if (aspect == nullptr)
        return;
    // The space is handed down: each step draws into rect and reports what is left, which becomes
    // rect for the next. Changing the order of background, content, icon and texts would change
    // their places.
    PegRect rect = clientRect();
    PegRect remaining = rect;
    drawBitmap(aspect->findBackgroundBitmap(), nullptr, rect, remaining);
    rect = remaining;
    // Passed by reference, so that an override can take space away from the icon and the texts.
    drawContent(rect);

    CUIFPresentationModel* model = getPresentationModel();
    CUIFBitmapDescriptor* icon = aspect->findIconBitmap();
    IUIFBitmapProvider* fallback = nullptr;
    if (model != nullptr && (icon == nullptr || icon->getProvider() == nullptr)) {
        // The model's picture serves only when the look has none of its own. The reference keeps
        // the provider alive until the drawing is done.
        assignReference(fallback, model->getBitmapProvider());
        // drawBitmap() needs a descriptor for placement and draw mode, so an empty one is made
        // here and stays in the look.
        if (fallback != nullptr && icon == nullptr)
            icon = aspect->getIconBitmap();
    }
    remaining = rect;
    drawBitmap(icon, fallback, rect, remaining);
    dropReference(fallback);
    rect = remaining;
    if (!drawsTexts())
        return;

    CUIFTextDescriptor* text = aspect->findTextDescriptor();
    if (text != nullptr && text->getColor().hasRGB()) {
        remaining = rect;
        drawText(text, model != nullptr ? model->getLabelProvider() : nullptr, nullptr, rect, remaining);
        rect = remaining;
    }
    CUIFTextDescriptor* second = aspect->findSecondTextDescriptor();
    if (second != nullptr && second->getColor().hasRGB()) {
        IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
        // The model's number is asked for only when the model has no text provider.
        IUIFNumericValueProvider* numeric
            = provider == nullptr && model != nullptr ? model->getNumericValueProvider() : nullptr;
        remaining = rect;
        drawText(second, provider, numeric, rect, remaining);
    }
}

void CUIFWidget::drawContent(PegRect&) {}

void CUIFWidget::drawOverlay() {}

void CUIFWidget::drawBitmap(
    CUIFBitmapDescriptor* descriptor, IUIFBitmapProvider* fallback, const PegRect& rect, PegRect& remaining)
{
    // Set before the early returns, so that a picture that isn't drawn takes no space.
    remaining = rect;
    if (descriptor == nullptr)
        return;
    IUIFBitmapProvider* provider = descriptor->getProvider() != nullptr ? descriptor->getProvider() : fallback;
    if (provider == nullptr)
        return;
    PegRect placed;
    provider->draw(this, descriptor->getAlignment(), descriptor->getDrawMode(), rect, placed);
    if (!placed.isEmpty())
        descriptor->getAlignment().place(rect, placed.width(), placed.height(), &remaining);
    // Registered even when nothing was placed; the hide message takes the registration back.
    CUIFBitmapCBRegistry::registerCallback(this, provider);
}

std::string CUIFWidget::numericText(float value)
{
    // NaN and the infinities have no integer form and show as 0.
    if (!std::isfinite(value))
        return "0";
    const double v = value;
    const double whole = std::trunc(v);
    // Halves go away from zero: 2.5 shows as 3 and -2.5 as -3.
    double shown = v == whole ? whole : std::round(v);
    // Converting a double outside the int range is undefined, so 3e9 is cut to 2147483647 first.
    // The longest result, -2147483648, has 11 characters and fits the buffer.
    shown = std::clamp(shown, static_cast<double>(std::numeric_limits<int>::min()),
        static_cast<double>(std::numeric_limits<int>::max()));
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(shown));
    return text;
}

void CUIFWidget::drawText(CUIFTextDescriptor* descriptor, IUIFTextProvider* textProvider,
    IUIFNumericValueProvider* numericProvider, const PegRect& rect, PegRect& remaining)
{
    remaining = rect;
    PegScreen* screen = PegThing::screen();
    if (descriptor == nullptr || screen == nullptr || !descriptor->getColor().hasRGB())
        return;
    // The order is the text passed in, then the descriptor's own, then the number. A provider in
    // the descriptor therefore hides the model's number.
    IUIFTextProvider* provider = textProvider != nullptr ? textProvider : descriptor->getTextProvider();
    if (provider == nullptr && numericProvider == nullptr)
        return;
    std::string text;
    if (provider != nullptr) {
        const char* given = provider->getText();
        text = given != nullptr ? given : "";
    } else {
        text = numericText(numericProvider->getValue());
    }
    const PegFont* font = descriptor->getFontRecord();
    const CUIFAlignment& alignment = descriptor->getAlignment();
    const PegColor colour(descriptor->getColor().getWord(), 0, PegColor::noFill);
    const int width = screen->textWidth(text.c_str(), font, -1);
    const int height = screen->textHeight(text.c_str(), font);
    const PegRect placed = alignment.place(rect, width, height, &remaining);
    // One line is enough when the text fits the width and has no line break. Otherwise it is
    // wrapped below.
    if (remaining.right >= remaining.left && rect.width() >= width && text.find('\n') == std::string::npos) {
        screen->drawText(PegPoint { placed.left, placed.top }, text.c_str(), colour, font, -1);
        return;
    }
    // In lines, inside the rectangle less the offsets on the aligned sides.
    PegRect area = rect;
    if (alignment.getHorizontalMode() == 0)
        area.left += alignment.getHorizontalOffset();
    else if (alignment.getHorizontalMode() == 2)
        area.right -= alignment.getHorizontalOffset();
    if (alignment.getVerticalMode() == 0)
        area.top += alignment.getVerticalOffset();
    else if (alignment.getVerticalMode() == 2)
        area.bottom -= alignment.getVerticalOffset();
    std::vector<std::string> lines;
    std::int32_t blockWidth = 0;
    std::int32_t blockHeight = 0;
    for (;;) {
        lines.clear();
        // Goes in as the width allowed and is compared afterwards as the width needed, so it has
        // to be set again for each font.
        blockWidth = area.width();
        CUIFTextDescriptor::wrapText(text.c_str(), font, blockWidth, blockHeight, lines);
        const PegFont* smaller = CUIFTextDescriptor::getSmallerFont(font);
        // Tries smaller fonts until the block fits. Getting the same font back means there is no
        // smaller one, and the text is then drawn even if it is too big.
        if ((blockWidth <= area.width() && blockHeight <= area.height()) || smaller == font)
            break;
        font = smaller;
    }
    if (lines.empty())
        lines.push_back(text);
    const int lineHeight = screen->textHeight("A", font);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineWidth = screen->textWidth(lines[i].c_str(), font, -1);
        // Each line is aligned sideways by its own width, but placed vertically with the height of
        // the whole block, so the top is the same for all. With a line height of 12 the third line
        // starts 24 below it.
        const PegRect at = alignment.place(rect, lineWidth, blockHeight);
        screen->drawText(
            PegPoint { at.left, at.top + static_cast<int>(i) * lineHeight }, lines[i].c_str(), colour, font, -1);
    }
}

} // namespace UIF

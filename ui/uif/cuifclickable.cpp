/*
 * Turns pointer, key and timer messages into a pressed state, a redraw and a firing of the action
 * list. message() is the entry: a press goes through setPressed and takes the pointer capture, and
 * firesOnPress decides whether fireAction runs at once or on the release. The press point, the
 * repeat count and the feedback picture are file-wide, so the latest press on one clickable
 * replaces what another left. The press must end through releasePressed, which repaints the place
 * of the picture as well as the widget.
 */
#include "ui/uif/cuifclickable.h"

#include <cstdlib>

#include "peg/PegBitmap.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "ui/uif/cuifpositionrecord.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifscrollablepanel.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuifbitmapstreamfactory.h"

namespace UIF {

namespace {

    constexpr std::uint16_t kKeyEnter = 13;
    constexpr std::uint16_t kKeySpace = 32;
    constexpr std::uint16_t kPressCancelled = 20;
    constexpr std::uint16_t kIgnored = 19;
    // Vertical pixels a press inside a scrollable panel may move before it scrolls.
    constexpr int kDragThreshold = 6;

    PegPoint gPressPoint;
    std::int32_t gRepeatCount = 0;
    // Set once the picture has been looked for, found or not, so a missing picture costs one
    // lookup and not one for each press.
    bool gFeedbackLooked = false;
    CUIFLoadableBitmapProvider* gFeedback = nullptr;

    bool isPressKey(const PegMessage& msg) { return msg.data == kKeyEnter || msg.data == kKeySpace; }

    // A press is pressed, a release not.
    CUIFPositionRecord positionOf(const PegMessage& msg)
    {
        CUIFPositionRecord record;
        record.x = msg.point.x;
        record.y = msg.point.y;
        record.pressed = msg.type == PegMessage::pointerDown;
        return record;
    }

} // namespace

void CUIFClickable::CActionAction::execute(CUIFWidget*)
{
    // Goes round fireAction, so an override of it in a derived class is not run either.
    if (mClickable != nullptr)
        mClickable->runActionCBs();
}

// The style bit is added whatever style the caller passes: a new clickable fires on press until
// clearFrameStyleFlag takes the bit away.
CUIFClickable::CUIFClickable(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id, std::uint16_t style)
    : CUIFWidget(x, y, width, height, id, static_cast<std::uint16_t>(style | kStyleFireOnPress))
{
    addStatus(PegThing::statusTakesFocus | PegThing::statusSelectable);
    setSignals(kSignalClicked);
}

// The copy starts unpressed and registers itself with the enabled model. Copying the pointer alone
// would leave the copy deaf to the model's changes.
CUIFClickable::CUIFClickable(const CUIFClickable& other)
    : CUIFWidget(other)
    , mRepeatMode(other.mRepeatMode)
    , mOptions(other.mOptions)
{
    setEnabledModel(other.mEnabledModel);
}

CUIFClickable::~CUIFClickable() { stopListening(mEnabledModel, this); }

PegPoint CUIFClickable::getPressPoint() { return gPressPoint; }

std::int32_t CUIFClickable::getRepeatCount() { return gRepeatCount; }

// Both go together: with the flag left set, the next press would not look again and no picture
// would be drawn.
void CUIFClickable::resetPressedFeedback()
{
    gFeedbackLooked = false;
    dropReference(gFeedback);
}

CUIFScrollablePanel* CUIFClickable::scrollingAncestor() const
{
    for (PegThing* up = parent(); up != nullptr; up = up->parent()) {
        if (auto* panel = dynamic_cast<CUIFScrollablePanel*>(up))
            return panel;
    }
    return nullptr;
}

// Inside a scrollable panel a press may still become a drag, so the action
// waits for the release.
bool CUIFClickable::firesOnPress() const
{
    return (getStyle() & kStyleFireOnPress) != 0 && scrollingAncestor() == nullptr;
}

void CUIFClickable::setOptionFlags(std::uint32_t bits, bool on)
{
    mOptions = on ? (mOptions | bits) : (mOptions & ~bits);
}

void CUIFClickable::setEnabledModel(CUIFPresentationModel* model)
{
    if (!listenTo(mEnabledModel, model, this))
        return;
    if (isShown())
        modelChanged();
}

void CUIFClickable::clearFrameStyleFlag() { setStyle(static_cast<std::uint16_t>(getStyle() & ~kStyleFireOnPress)); }

// The action keeps a plain pointer to this clickable, so it must not be executed after the
// clickable is destroyed.
IUIFActionCB* CUIFClickable::createClickAction() { return new CActionAction(this); }

bool CUIFClickable::isEnabled()
{
    if (mEnabledModel != nullptr && !mEnabledModel->isEnabled())
        return false;
    if (!CUIFWidget::isEnabled())
        return false;
    // Asks the base class on purpose: the override below can answer true for a hidden widget,
    // which is the one to be disabled here.
    return (mOptions & kOptionShowInsteadOfHide) == 0 || CUIFWidget::isVisible();
}

bool CUIFClickable::isVisible()
{
    if (CUIFWidget::isVisible())
        return true;
    if ((mOptions & kOptionShowInsteadOfHide) == 0)
        return false;
    CUIFPresentationModel* visibility = getVisibilityModel();
    return visibility == nullptr || visibility->isVisible();
}

// An id of 0, a cleared kSignalClicked or a hidden parent stops only the signal; the action list
// still runs. The repeat count is unused here and serves overrides.
void CUIFClickable::fireAction(std::int32_t)
{
    PegThing* up = parent();
    if (up != nullptr && getId() != 0 && (getSignals() & kSignalClicked) != 0 && up->isShown())
        sendSignal(8);
    runActionCBs();
}

void CUIFClickable::setPressed()
{
    if (mPressed)
        return;
    if (!gFeedbackLooked) {
        gFeedbackLooked = true;
        IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance();
        if (factory != nullptr && factory->hasBitmap("pressed_feedback"))
            assignReference(gFeedback, CUIFLoadableBitmapProvider::getByName("pressed_feedback"));
    }
    // Set before the redraw, because drawImagesAndTexts draws the picture only while this is true.
    mPressed = true;
    redraw(true);
}

void CUIFClickable::releasePressed()
{
    if (!mPressed)
        return;
    mPressed = false;
    redraw(false);
    // The picture can reach beyond the widget when the press was near an edge, so its own
    // rectangle is marked dirty too. feedbackRect reads gPressPoint again, which must still be the
    // point it was drawn at.
    if (gFeedback != nullptr) {
        if (PegBitmap* bitmap = gFeedback->getBitmap())
            addDirtyRect(feedbackRect(*bitmap));
    }
}

PegRect CUIFClickable::feedbackRect(const PegBitmap& bitmap) const
{
    const PegRect& outer = outerRect();
    int x = 0;
    int y = 0;
    // A picture under a third of the widget in either direction is centred on the press, a larger
    // one on the widget. 8x8 on 100x40: 24 < 100, so a press at 40,30 puts it at 36,26. 60x30 on
    // 100x40: neither 180 < 100 nor 90 < 40 holds, so it starts 20 right of and 5 below the
    // widget's corner.
    if (bitmap.width * 3 < outer.width() || bitmap.height * 3 < outer.height()) {
        x = gPressPoint.x - bitmap.width / 2;
        y = gPressPoint.y - bitmap.height / 2;
    } else {
        x = outer.left + (outer.width() - bitmap.width) / 2;
        y = outer.top + (outer.height() - bitmap.height) / 2;
    }
    return PegRect(x, y, x + bitmap.width, y + bitmap.height);
}

void CUIFClickable::drawImagesAndTexts()
{
    // The base class draws first, so the picture lies on top.
    CUIFWidget::drawImagesAndTexts();
    if (!mPressed || gFeedback == nullptr || !isEnabled())
        return;
    PegBitmap* bitmap = gFeedback->getBitmap();
    PegScreen* screen = PegThing::screen();
    if (bitmap == nullptr || screen == nullptr)
        return;
    const PegRect at = feedbackRect(*bitmap);
    screen->bitmap(PegPoint { at.left, at.top }, bitmap, 1);
}

void CUIFClickable::killRepeatTimer()
{
    if (mRepeatMode != eRepeatAuto && mRepeatMode != eRepeatLongPress)
        return;
    if (PegMessageQueue* queue = messageQueue())
        queue->killTimer(this, kRepeatTimer);
}

bool CUIFClickable::holdsCapture() const { return hasStatus(PegThing::statusHasCapture); }

void CUIFClickable::releaseCaptures()
{
    PegPresentationManager* root = presentationManager();
    if (root == nullptr)
        return;
    // Repeated until the status bit is gone, since one release need not end a capture taken more
    // than once.
    while (holdsCapture())
        root->releasePointer(this);
}

int CUIFClickable::message(const PegMessage& msg)
{
    switch (msg.type) {
    case PegMessage::pointerDown: {
        // Stored before the enabled check, so a press on a disabled clickable also replaces the
        // shared point and count.
        gPressPoint = msg.point;
        gRepeatCount = 0;
        if (mPressed || !isEnabled())
            return 0;
        setPressed();
        runGlobalClickListeners(this);
        runPointerDownCBs(positionOf(msg));
        if (PegPresentationManager* root = presentationManager())
            root->capturePointer(this);
        if (firesOnPress())
            fireAction(0);
        // The action may just have hidden the widget. A timer set then would come after the hide
        // message that should have killed it.
        if (isShown()) {
            if (PegMessageQueue* queue = messageQueue()) {
                if (mRepeatMode == eRepeatAuto)
                    queue->setTimer(this, kRepeatTimer, 9, 7);
                else if (mRepeatMode == eRepeatLongPress)
                    queue->setTimer(this, kRepeatTimer, 10, 0);
            }
        }
        return 0;
    }
    case PegMessage::pointerUp: {
        gRepeatCount = 0;
        // Without the capture, as after a press that became scrolling, the pointer-up callbacks
        // are not run.
        if (holdsCapture()) {
            releaseCaptures();
            killRepeatTimer();
            CUIFPositionRecord record = positionOf(msg);
            runPointerUpCBs(record);
        }
        if (mPressed) {
            // Released before firing, so the action finds the clickable unpressed. isEnabled is
            // asked again because the state may have changed since the press.
            releasePressed();
            if (!firesOnPress() && isEnabled())
                fireAction(0);
        }
        return 0;
    }
    case PegMessage::pointerMove:
        if (msg.data != 0) {
            if (CUIFScrollablePanel* panel = scrollingAncestor()) {
                // Only vertical distance from the press point counts: pressed at y 100, a move to
                // 106 is still a press and one to 107 goes to the panel. The press ends without
                // firing.
                if (std::abs(gPressPoint.y - msg.point.y) > kDragThreshold) {
                    // The press turns into scrolling: the panel takes over.
                    releaseCaptures();
                    releasePressed();
                    return panel->message(msg);
                }
                if (!holdsCapture()) {
                    if (PegPresentationManager* root = presentationManager())
                        root->capturePointer(this);
                }
                // Kept from the panel, which would scroll by it.
                onPointerMove(msg);
                return 0;
            }
        }
        return CUIFWidget::message(msg);
    case PegMessage::hide:
        // Ends the press without firing, since a hidden widget gets no action from an unfinished
        // press.
        if (mPressed)
            releasePressed();
        killRepeatTimer();
        return CUIFWidget::message(msg);
    case kPressCancelled:
        if (mPressed)
            releasePressed();
        killRepeatTimer();
        return 0;
    case kIgnored:
        return 0;
    case PegMessage::timer:
        if (msg.data != kRepeatTimer)
            return CUIFWidget::message(msg);
        // A tick that comes after the press has ended, or while disabled, fires nothing.
        if (!mPressed || !isEnabled())
            return 0;
        if (mRepeatMode == eRepeatAuto) {
            // Counted before firing, so the first repeat passes 1; 0 is left for the press or
            // release itself.
            ++gRepeatCount;
            fireAction(gRepeatCount);
        } else if (mRepeatMode == eRepeatLongPress) {
            runGlobalClickListeners(this);
            onLongPress();
            // The later pointer-up finds the clickable unpressed and does not fire, but as the
            // capture is still held it does run the pointer-up callbacks.
            releasePressed();
        }
        return 0;
    case PegMessage::keyDown:
        if (!isPressKey(msg))
            return CUIFWidget::message(msg);
        if (!mPressed && isEnabled()) {
            // A key cannot turn into a drag: the style bit alone decides.
            if ((getStyle() & kStyleFireOnPress) != 0) {
                // Fires without entering the pressed state, so the key-up that follows has nothing
                // to fire.
                fireAction(gRepeatCount);
            } else {
                // A key has no position, so the client area's top left corner stands in as the
                // press point, and a small feedback picture is centred there.
                gPressPoint = PegPoint { clientRect().left, clientRect().top };
                setPressed();
            }
        }
        return 0;
    case PegMessage::keyUp:
        if (!isPressKey(msg))
            return CUIFWidget::message(msg);
        if (holdsCapture()) {
            if (PegPresentationManager* root = presentationManager())
                root->releasePointer(this);
            killRepeatTimer();
        }
        if (mPressed) {
            releasePressed();
            if (isEnabled())
                fireAction(gRepeatCount);
        }
        return 0;
    default:
        return CUIFWidget::message(msg);
    }
}

} // namespace UIF

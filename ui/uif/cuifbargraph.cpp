/*
 * Shows a value model as a filled bar or as two pictures and turns pointer input back into model
 * values. Both ways of drawing and the placing of the linked widget take their limits from range()
 * and stop when its span is not above zero, since they divide by it. A press or drag goes through
 * message() to setValueFromPoint(), which only sets the model. The graph listens to that model,
 * and modelChanged() then moves the linked widget. Model values reach pixel coordinates through a
 * saturating conversion, so an extreme value cannot overflow an int.
 */
#include "ui/uif/cuifbargraph.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/bti/numerichelpers.h"
#include "peg/PegBitmap.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifpositionrecord.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuifbitmapprovider.h"

namespace UIF {

namespace {

    // A model's value may come from outside: its whole part held to the range.
    int whole(float value) { return BTI::saturatedInt32(value); }

    std::uint8_t fillFlag(const CUIFColor& colour) { return colour.hasRGB() ? PegColor::fill : PegColor::noFill; }

} // namespace

CUIFBarGraph::CUIFBarGraph(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id, std::uint16_t style)
    : CUIFBarGraph(x, y, width, height, new CUIFDefaultValueModel(), id, style)
{
}

CUIFBarGraph::CUIFBarGraph(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
    CUIFValueModel* model, std::uint16_t id, std::uint16_t style)
    : CUIFWidget(x, y, width, height, id, style)
{
    // Goes through the setter, not an initialiser, so that the graph is registered as a listener
    // of the model from the start.
    setValueModel(model);
}

CUIFBarGraph::CUIFBarGraph(const CUIFBarGraph& other)
    : CUIFWidget(other)
    , IUIFModelRegistrar(other)
    , mBitmapFill(other.mBitmapFill)
    , mRangeMin(other.mRangeMin)
    , mRangeMax(other.mRangeMax)
    , mLinkedId(other.mLinkedId)
    , mShowDefault(other.mShowDefault)
{
    // mModel is left out of the initialisers and is still null here. The copy has to register
    // itself as a listener, because a copied pointer alone would bring it no changes.
    setValueModel(other.mModel);
}

// Ends the registration made by setValueModel(), or the model would go on notifying a destroyed
// graph.
CUIFBarGraph::~CUIFBarGraph() { stopListening(mModel, this); }

CUIFWidget* CUIFBarGraph::clone() { return new CUIFBarGraph(*this); }

CUIFPresentationModel* CUIFBarGraph::getPresentationModel() { return mModel; }

void CUIFBarGraph::setValueModel(CUIFValueModel* model)
{
    if (!listenTo(mModel, model, this))
        return;
    // A graph that is not shown skips this. Its linked widget is placed when the show message
    // arrives.
    if (isShown())
        modelChanged();
}

// Shared by the boolean setters: an unchanged setting costs nothing, a changed one takes the same
// path as a change of the model, so the linked widget is placed again as well.
void CUIFBarGraph::reevaluate(bool& setting, bool on)
{
    if (setting == on)
        return;
    setting = on;
    modelChanged();
}

void CUIFBarGraph::setInteractive(bool on) { reevaluate(mInteractive, on); }

void CUIFBarGraph::setRangeFromDefault(bool on) { reevaluate(mFromDefault, on); }

void CUIFBarGraph::setBitmapFill(bool on) { reevaluate(mBitmapFill, on); }

void CUIFBarGraph::setShowDefaultValue(bool on) { reevaluate(mShowDefault, on); }

void CUIFBarGraph::setLinkedWidgetId(std::uint16_t id)
{
    if (id == mLinkedId)
        return;
    mLinkedId = id;
    modelChanged();
}

void CUIFBarGraph::setRange(float minimum, float maximum)
{
    // Only stores the limits. They count from the next draw, drag or model change.
    mRangeMin = minimum;
    mRangeMax = maximum;
}

// Callers must have checked mModel for null. A set range of 4 to 2 with a model value of 5 gives
// lo 2, hi 4, value 4 and span 2.
CUIFBarGraph::CRange CUIFBarGraph::range(bool shownValue) const
{
    CRange r { mRangeMin, mRangeMax, 0.0F, 0.0F };
    if (mRangeMin == mRangeMax) {
        r.lo = mModel->getMin();
        r.hi = mModel->getMax();
    }
    // Has to come before the clamp, which is undefined when its lower limit exceeds the upper.
    if (r.lo > r.hi)
        std::swap(r.lo, r.hi);
    // The default replaces the value only if the caller allows it and mShowDefault is set.
    // drawPictures() passes false, because it marks the default with a picture of its own.
    const float value = shownValue && mShowDefault ? mModel->getDefault() : mModel->getValue();
    r.value = std::clamp(value, r.lo, r.hi);
    r.span = r.hi - r.lo;
    return r;
}

bool CUIFBarGraph::isHorizontal() const
{
    // Equal sides count as vertical, in agreement with the H < W test in drawBar().
    const PegRect& outer = outerRect();
    return outer.height() < outer.width();
}

void CUIFBarGraph::drawFrame()
{
    // The background of face 4 while active, else of face 0.
    CUIFVisualAspect* aspect = findVisualAspect(0);
    if (CUIFVisualAspect* active = isActive() ? findVisualAspect(4) : nullptr)
        aspect = active;
    PegScreen* screen = PegThing::screen();
    if (aspect == nullptr || mModel == nullptr || screen == nullptr)
        return;
    const std::int32_t style = aspect->getBorderStyle();
    // No frame is drawn for this style. When aspect 0 has it, drawBar() draws an ellipse with that
    // aspect's border colour instead.
    if (style == 8)
        return;
    const CUIFColor& border = aspect->getBorderColor();
    const CUIFColor& fill = aspect->getFillColor();
    int frameWidth = style == 1 ? 0 : (style == 3 ? 2 : 1);
    if (!border.hasRGB())
        frameWidth = 0;
    if (!border.hasRGB() && !fill.hasRGB())
        return;
    screen->rectangle(clientRect(), PegColor(border.getWord(), fill.getWord(), fillFlag(fill)), frameWidth);
}

void CUIFBarGraph::drawContent(PegRect&)
{
    if (mBitmapFill)
        drawPictures();
    else
        drawBar();
}

void CUIFBarGraph::drawBar()
{
    CUIFVisualAspect* frame = findVisualAspect(0);
    CUIFVisualAspect* bar = findVisualAspect(2);
    PegScreen* screen = PegThing::screen();
    if (frame == nullptr || bar == nullptr || mModel == nullptr || screen == nullptr)
        return;
    const CRange r = range(true);
    // Equal limits leave nothing to scale by, and the divisions below would be by zero.
    if (r.span <= 0.0F)
        return;
    const PegRect& outer = outerRect();
    const int L = outer.left;
    const int T = outer.top;
    const int R = outer.right;
    const int B = outer.bottom;
    const auto W = static_cast<float>(outer.width());
    const auto H = static_cast<float>(outer.height());
    // Filled length in pixels along the width: 100 pixels at 0.5 of a range 0 to 1 give 50.
    const float t = W * (r.value - r.lo) / r.span;
    const float low = std::min(r.value, mModel->getDefault());
    const float high = std::max(r.value, mModel->getDefault());
    PegRect rect;
    if (H < W) {
        // Edges are inclusive, hence the - 1: with L = 0 and t = 50 the bar covers 0 to 49. At the
        // minimum the right edge falls to L - 1, which leaves no width.
        rect = PegRect(L, T, whole(t + static_cast<float>(L) - 1.0F), B);
        // The bar spans the stretch between default and value, whichever is larger. Value 0.2 and
        // default 0.7 on 100 pixels from 0 give left 19 and right 69.
        if (mFromDefault) {
            rect.left = whole((low - r.lo) * W / r.span + static_cast<float>(L) - 1.0F);
            rect.right = whole((high - r.lo) * W / r.span + static_cast<float>(L) - 1.0F);
        }
    } else {
        const float e = H * (r.value - r.lo) / r.span;
        // Vertical bars grow upwards from the bottom edge: with B = 99 and H = 100 a value of 0.5
        // gives top 50, and the maximum gives top 0.
        rect = PegRect(L, whole(static_cast<float>(B) - e + 1.0F), R, B);
        if (mFromDefault) {
            // Screen y runs downwards, so the larger of the two values gives the top edge.
            rect.top = whole(static_cast<float>(B) - (high - r.lo) * H / r.span + 1.0F);
            rect.bottom = whole(static_cast<float>(B) - (low - r.lo) * H / r.span + 1.0F);
        }
        // A square grows from its bottom right corner in both directions, and this replaces a
        // rectangle measured from the default. At half of 100 by 100 from 0, left and top are both
        // 50.
        if (W == H)
            rect = PegRect(whole(static_cast<float>(R) + 1.0F - t), whole(static_cast<float>(B) - e + 1.0F), R, B);
    }
    // The same size centred, for an ellipse.
    const int left = L + (outer.width() - rect.width()) / 2;
    const int top = T + (outer.height() - rect.height()) / 2;
    const PegRect centred(left, top, left + rect.width() - 1, top + rect.height() - 1);

    const CUIFColor& colour = isSelected() ? bar->getBorderColor() : bar->getFillColor();
    // Bar style 1 is a plain rectangle without an outline, whatever the frame aspect says. With no
    // RGB in its colour nothing is drawn.
    if (bar->getBorderStyle() == 1) {
        if (colour.hasRGB())
            screen->rectangle(rect, PegColor(colour.getWord(), colour.getWord(), PegColor::fill), 0);
        return;
    }
    const CUIFColor& border = frame->getBorderColor();
    const PegColor record(border.getWord(), colour.getWord(), fillFlag(colour));
    if (frame->getBorderStyle() == 8)
        screen->ellipse(centred, record, border.hasRGB() ? 2 : 0);
    else
        screen->rectangle(rect, record, border.hasRGB() ? 1 : 0);
}

void CUIFBarGraph::drawPictures()
{
    CUIFVisualAspect* frame = findVisualAspect(0);
    CUIFVisualAspect* bar = findVisualAspect(2);
    PegScreen* screen = PegThing::screen();
    if (frame == nullptr || bar == nullptr || mModel == nullptr || screen == nullptr)
        return;
    const CRange r = range(false);
    if (r.span <= 0.0F)
        return;
    const PegRect& outer = outerRect();
    const auto L = static_cast<float>(outer.left);
    const auto T = static_cast<float>(outer.top);
    const auto B = static_cast<float>(outer.bottom);
    const auto W = static_cast<float>(outer.width());
    const auto H = static_cast<float>(outer.height());
    const bool horizontal = isHorizontal();
    // p is a distance from the low end in model units, not pixels. A missing descriptor, provider
    // or bitmap leaves out that picture alone.
    auto place = [&](CUIFBitmapDescriptor* descriptor, float p) {
        if (descriptor == nullptr || descriptor->getProvider() == nullptr)
            return;
        PegBitmap* bitmap = descriptor->getProvider()->getBitmap();
        if (bitmap == nullptr)
            return;
        const auto w = static_cast<float>(bitmap->width);
        const auto h = static_cast<float>(bitmap->height);
        float x = 0.0F;
        float y = 0.0F;
        if (horizontal) {
            // Mode 0 ends the picture just before the point and mode 2 starts it there. Other
            // modes scale by the free length, so the picture stays inside the bar from end to end.
            // With W = 100, w = 4, L = 0 and p half of the span, x is 46, 50 or 48.
            switch (descriptor->getAlignment().getHorizontalMode()) {
            case 0:
                x = W * p / r.span + L - w;
                break;
            case 2:
                x = W * p / r.span + L;
                break;
            default:
                x = (W - w) * p / r.span + L;
                break;
            }
            y = T + std::trunc((H - h) / 2.0F);
        } else {
            // The same three cases measured up from the bottom. With B = 99, H = 100, h = 4 and p
            // half of the span, y is 46, 49 or 48. The - h + 1 makes the picture's last row, not
            // its first, fall on the computed pixel.
            switch (descriptor->getAlignment().getVerticalMode()) {
            case 0:
                y = std::trunc(B - p * H / r.span) - h + 1.0F;
                break;
            case 2:
                y = std::trunc(B - p * H / r.span);
                break;
            default:
                y = std::trunc(B - (H - h) * p / r.span) - h + 1.0F;
                break;
            }
            x = L + std::trunc((W - w) / 2.0F);
        }
        screen->bitmap(PegPoint { whole(x), whole(y) }, bitmap, 0);
    };
    // The default's picture goes first, so the value's picture covers it where they overlap.
    place(bar->findBackgroundBitmap(), mModel->getDefault() - r.lo);
    place(bar->findIconBitmap(), r.value - r.lo);
}

// Looks only along the bar's direction, and a point beyond an end counts as near, as its distance
// is negative. On a bar of 80 pixels or fewer, every point is near.
bool CUIFBarGraph::nearAnEnd(const PegPoint& point) const
{
    const PegRect& outer = outerRect();
    if (isHorizontal())
        return point.x - outer.left < kGrabMargin || outer.right - point.x < kGrabMargin;
    return point.y - outer.top < kGrabMargin || outer.bottom - point.y < kGrabMargin;
}

void CUIFBarGraph::setValueFromPoint(const PegPoint& point)
{
    if (mModel == nullptr)
        return;
    const PegRect& outer = outerRect();
    const int length = std::max(outer.width(), outer.height());
    if (length <= 0)
        return;
    // Distance from the low end: from the left edge, or upwards from the bottom.
    const int along = isHorizontal() ? point.x - outer.left : outer.bottom - point.y;
    // The clamp lets a captured pointer leave the bar and still give exactly an end value. On a
    // bar from 100 to 299, x = 270 gives 170 / 200 = 0.85, and x = 400 gives 1.
    const float f = static_cast<float>(std::clamp(along, 0, length)) / static_cast<float>(length);
    float lo = mRangeMin;
    float hi = mRangeMax;
    if (lo == hi) {
        lo = mModel->getMin();
        hi = mModel->getMax();
    }
    mModel->setValue(lo + f * (hi - lo));
}

void CUIFBarGraph::releaseCaptures()
{
    PegPresentationManager* root = presentationManager();
    if (root == nullptr)
        return;
    // A press captures without asking whether the graph already holds the pointer, so one release
    // may not be enough. The loop ends only when the status is cleared.
    while (hasStatus(statusHasCapture))
        root->releasePointer(this);
}

int CUIFBarGraph::message(const PegMessage& msg)
{
    if (mInteractive) {
        CUIFPositionRecord position;
        position.x = msg.point.x;
        position.y = msg.point.y;
        position.pressed = msg.type == PegMessage::pointerDown;
        switch (msg.type) {
        case PegMessage::pointerDown:
            if (PegPresentationManager* root = presentationManager())
                root->capturePointer(this);
            // Set before the callbacks run, so that they find the new value in the model.
            setValueFromPoint(msg.point);
            runPointerDownCBs(position);
            break;
        case PegMessage::pointerMove:
            if (msg.data == 1) {
                // A drag that began elsewhere takes the bar only near an end, so a pointer
                // crossing its middle leaves the value alone. Once captured, every position
                // counts.
                if (!hasStatus(statusHasCapture) && nearAnEnd(msg.point)) {
                    if (PegPresentationManager* root = presentationManager())
                        root->capturePointer(this);
                }
                if (hasStatus(statusHasCapture))
                    setValueFromPoint(msg.point);
            }
            break;
        case PegMessage::pointerUp:
            if (hasStatus(statusHasCapture)) {
                // The callbacks run while the capture is still held. An up without a capture
                // belongs to no drag of this graph and is passed over.
                runPointerUpCBs(position);
                releaseCaptures();
            }
            break;
        default:
            break;
        }
    }
    // The base class gets every message, whether the graph is interactive or not.
    const int result = CUIFWidget::message(msg);
    // Follows the base class, because moveLinkedWidget() does nothing until isShown() is true.
    if (msg.type == PegMessage::show)
        moveLinkedWidget();
    return result;
}

void CUIFBarGraph::modelChanged()
{
    CUIFWidget::modelChanged();
    moveLinkedWidget();
}

void CUIFBarGraph::moveLinkedWidget()
{
    PegThing* up = parent();
    // An id of 0 means that no widget is linked.
    if (!isShown() || !isVisible() || mLinkedId == 0 || up == nullptr || mModel == nullptr)
        return;
    PegThing* linked = nullptr;
    // Searches the graph's siblings first, then the children of each ancestor outwards. Only
    // direct children of a level are looked at, and the first match wins, so a nearer widget hides
    // a farther one with the same id.
    for (PegThing* level = up; level != nullptr && linked == nullptr; level = level->parent()) {
        for (PegThing* child = level->first(); child != nullptr; child = child->next()) {
            if (child->getId() == mLinkedId) {
                linked = child;
                break;
            }
        }
    }
    if (linked == nullptr)
        return;
    const CRange r = range(true);
    if (r.span <= 0.0F)
        return;
    const PegRect& outer = outerRect();
    const PegRect& current = linked->outerRect();
    const float share = (r.value - r.lo) / r.span;
    int x = current.left;
    int y = current.top;
    // Centres the widget on the value and keeps its other coordinate. A graph 200 wide from 50
    // with a widget 40 wide gives x = 30 at the minimum and 130 halfway.
    if (getHeight() < getWidth())
        x = whole(static_cast<float>(outer.left) + static_cast<float>(getWidth()) * share) - current.width() / 2;
    else
        y = whole(static_cast<float>(outer.bottom) - static_cast<float>(getHeight()) * share) - current.height() / 2;
    PegRect moved(x, y, x + current.width() - 1, y + current.height() - 1);
    if (const PegThing* holder = linked->parent()) {
        const PegRect& bounds = holder->outerRect();
        // Left is corrected before right and top before bottom, so a widget larger than its holder
        // ends up aligned to the right or bottom edge.
        if (moved.left < bounds.left)
            moved.shift(bounds.left - moved.left, 0);
        if (moved.right > bounds.right)
            moved.shift(bounds.right - moved.right, 0);
        if (moved.top < bounds.top)
            moved.shift(0, bounds.top - moved.top);
        if (moved.bottom > bounds.bottom)
            moved.shift(0, bounds.bottom - moved.bottom);
    }
    if (moved.left == current.left && moved.top == current.top)
        return;
    // Marked here for the old place and again after the shift for the new one. Without the first,
    // the old image would stay on the screen.
    addDirtyRect(linked->clipRect());
    linked->shift(moved.left - current.left, moved.top - current.top, false);
    // The type check guards the cast below: only a widget has a position to update.
    if (linked->getType() == PegThing::typeWidget && linked->parent() != nullptr) {
        // Kept where it went when it is shown again.
        const PegRect& client = linked->parent()->clientRect();
        // Positions are relative to the parent's client area. This uses moved, since current may
        // refer to the rectangle just shifted.
        static_cast<CUIFWidget*>(linked)->setPosition(PegPoint { moved.left - client.left, moved.top - client.top });
    }
    addDirtyRect(linked->clipRect());
}

} // namespace UIF

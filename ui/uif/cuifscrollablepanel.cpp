/*
 * Lets a panel be dragged, glide on and spring back inside its parent. Pointer moves only gather
 * distance and start a timer; tick() turns that distance, or friction and spring once released,
 * into a velocity and a new mOffset, and place() moves the panel there. mOffset is 0 with the
 * content at its top and -mScrollRange at its end; values outside that are overscroll. The timer
 * outlives the release and ends through stopTimer(), which also gives back the pointer.
 */
#include "ui/uif/cuifscrollablepanel.h"

#include <algorithm>
#include <cmath>

#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"

namespace UIF {

namespace {

    constexpr std::uint32_t kWhite = 0x00FFFFFFu;
    constexpr std::int32_t kInnermostShadowAlpha = 240;

    std::uint32_t withAlpha(std::uint32_t rgb, std::int32_t alpha)
    {
        // The clamp keeps an alpha outside 0 to 255 from wrapping round in the top byte. Alpha 10
        // on white gives 0x0AFFFFFF.
        return (rgb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24);
    }

    void horizontal(PegScreen& screen, int x1, int x2, int y, std::uint32_t colour)
    {
        screen.line(x1, y, x2, y, PegColor(colour, colour, PegColor::noFill), 1);
    }

} // namespace

CUIFScrollablePanel::CUIFScrollablePanel(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id, std::uint16_t style)
    : CUIFPanel(x, y, width, height, id, style)
{
}

// Only the shadow colour is taken over here; the original's offset, velocity and timer are not, so
// a clone does not carry on its movement.
CUIFScrollablePanel::CUIFScrollablePanel(const CUIFScrollablePanel& other)
    : CUIFPanel(other)
    , CUIFPooledAllocation<CUIFScrollablePanel, 150>()
    , mShadowColor(other.mShadowColor)
{
}

// The queue must not keep a timer aimed at a destroyed panel.
CUIFScrollablePanel::~CUIFScrollablePanel() { stopTimer(); }

void CUIFScrollablePanel::releaseCaptures()
{
    PegPresentationManager* root = presentationManager();
    if (root == nullptr)
        return;
    // A press captures without looking at the status, so more than one capture may be held; one
    // release might not be enough.
    while (hasStatus(statusHasCapture))
        root->releasePointer(this);
}

void CUIFScrollablePanel::stopTimer()
{
    if (PegMessageQueue* queue = messageQueue())
        queue->killTimer(this, kScrollTimer);
    // This must follow the timer's end: a move starts a timer only while mTicking is false, so a
    // stale true would leave later drags without ticks.
    mTicking = false;
    mDragAccumulator = 0;
    mVelocity = 0.0F;
    releaseCaptures();
}

void CUIFScrollablePanel::place()
{
    PegThing* up = parent();
    if (up == nullptr)
        return;
    const PegRect& client = up->clientRect();
    const PegPoint at = getPosition();
    // The offset is added to the constructed position, so calling this twice moves nothing
    // further. With the client at 0, a position of 10 and an offset of -35.8, the top is 10 - 35 =
    // -25.
    const int top = client.top + at.y + static_cast<int>(std::trunc(mOffset));
    const PegRect wanted(client.left + at.x, top, client.left + at.x + getWidth() - 1, top + getHeight() - 1);
    const PegRect& outer = outerRect();
    if (wanted == outer)
        return;
    if (wanted.width() == outer.width() && wanted.height() == outer.height()) {
        // The content moves with the panel.
        shift(wanted.left - outer.left, wanted.top - outer.top, false);
    } else {
        resize(wanted);
    }
    // The whole client area is repainted, not just the panel's strip, because the indicator and
    // shadows are drawn relative to its edges.
    addDirtyRect(client);
}

void CUIFScrollablePanel::updateSize()
{
    CUIFPanel::updateSize();
    PegThing* up = parent();
    if (up == nullptr)
        return;
    const std::int32_t viewport = up->clientRect().height();
    // A panel 600 high in a viewport of 480 can scroll by 120 and be pulled 120 (480 / 4) past an
    // end before the drag is fully damped. One that fits has a range of 0.
    mScrollRange = std::max(0, getHeight() - viewport);
    mOverscrollLimit = viewport / 4;
    PegRect rect = outerRect();
    rect.shift(0, static_cast<int>(std::trunc(mOffset)));
    setOuterRect(rect);
    setClientRect(rect);
    setClipRect(rect & up->clipRect());
    mDragAccumulator = 0;
    mVelocity = 0.0F;
}

int CUIFScrollablePanel::message(const PegMessage& msg)
{
    switch (msg.type) {
    case PegMessage::resize: {
        const int result = CUIFPanel::message(msg);
        // Movement ends and the offset is cleared before place(), so the resized panel starts from
        // its top.
        stopTimer();
        mOffset = 0.0F;
        place();
        updateSize();
        return result;
    }
    case PegMessage::hide:
        stopTimer();
        return CUIFPanel::message(msg);
    case PegMessage::pointerDown:
        if (PegPresentationManager* root = presentationManager())
            root->capturePointer(this);
        // A press catches a gliding panel: the next tick finds mDragging set with nothing
        // gathered, and so gets a velocity of 0.
        mDragAccumulator = 0;
        mVelocity = 0.0F;
        mDragging = true;
        return 0;
    case PegMessage::pointerMove:
        if (msg.data != 1)
            return 0;
        if (!hasStatus(statusHasCapture)) {
            if (PegPresentationManager* root = presentationManager())
                root->capturePointer(this);
        }
        mDragging = true;
        // Moves between two ticks add up: 4 and then 3 pixels reach tick() as 7.
        mDragAccumulator += msg.movementY();
        if (!mTicking) {
            if (PegMessageQueue* queue = messageQueue())
                queue->setTimer(this, kScrollTimer, 1, 1);
            mTicking = true;
        }
        return 0;
    case PegMessage::pointerUp:
        mDragging = false;
        // While the timer runs the capture is kept, and stopTimer() releases it when the movement
        // ends.
        if (!mTicking)
            releaseCaptures();
        return 0;
    case PegMessage::timer:
        if (msg.data != kScrollTimer)
            return CUIFPanel::message(msg);
        tick();
        return 0;
    case PegMessage::showRange: {
        const int result = CUIFPanel::message(msg);
        // A glide still under way would move the panel off the range about to be shown.
        stopTimer();
        showRange(msg.extra[0], msg.extra[1]);
        return result;
    }
    default:
        return CUIFPanel::message(msg);
    }
}

void CUIFScrollablePanel::showRange(std::int32_t y, std::int32_t h)
{
    PegThing* up = parent();
    if (up == nullptr)
        return;
    const std::int32_t top = outerRect().top;
    const std::int32_t first = up->clientRect().top - top - getPosition().y;
    const std::int32_t last = up->outerRect().bottom - top - getPosition().y;
    // Nothing moves while at most half of the range is cut off above and at least about three
    // quarters show below. With the position and client top at 0, the parent's bottom at 479, an
    // offset of -100 and h = 40, a y from 80 to 549 stays put.
    if (y >= first - h / 2 && y <= last - 3 * h / 4)
        return;
    const std::int32_t viewport = up->clientRect().height();
    mOffset = static_cast<float>(-y);
    // Stops the panel's end from rising above the viewport's bottom: for height 600, viewport 480
    // and y = 200, the offset becomes -120 instead of -200.
    if (getHeight() - y < viewport)
        mOffset = static_cast<float>(viewport - getHeight());
    place();
    updateSize();
}

void CUIFScrollablePanel::tick()
{
    const float a = mOffset;
    const float range = static_cast<float>(mScrollRange);
    if (mDragging) {
        // Dividing by the time step, which the end of this method multiplies back in, makes the
        // panel follow the pointer one to one inside the range.
        mVelocity = static_cast<float>(mDragAccumulator) / mTimeStep;
        mDragAccumulator = 0;
        const bool pastTop = a > 0.0F && mVelocity > 0.0F;
        const bool pastBottom = a < -range && mVelocity < 0.0F;
        // Only a pull further outward is damped, not the way back. With a limit of 120, an
        // overscroll of 60 halves the speed and one of 120 stops it.
        if (pastTop || pastBottom) {
            const float overscroll = std::fabs(pastTop ? a : range + a);
            // Without a rubber-band range (no viewport height yet) nothing
            // pulls past an end.
            const float factor = mOverscrollLimit > 0 ? 1.0F - overscroll / static_cast<float>(mOverscrollLimit) : 0.0F;
            mVelocity *= factor;
        }
    } else if (a > 0.2F) {
        // Past the top, a panel still moving outward is first braked to 0; from then on it returns
        // at a speed proportional to the distance left, so it slows as it nears the end. Within
        // 0.2 of the end it counts as arrived. The next branch mirrors this at the bottom.
        if (mVelocity <= 0.0F) {
            mVelocity = -std::fabs(3.0F * a) * mSpring;
        } else {
            mVelocity -= mDeceleration * mTimeStep;
            if (mVelocity < 0.0F)
                mVelocity = 0.0F;
        }
    } else if (a < -range - 0.2F) {
        if (mVelocity >= 0.0F) {
            mVelocity = std::fabs(3.0F * (range + a)) * mSpring;
        } else {
            mVelocity += mDeceleration * mTimeStep;
            if (mVelocity > 0.0F)
                mVelocity = 0.0F;
        }
    } else if (mFriction * mTimeStep > std::fabs(mVelocity)) {
        // The remaining speed is less than one tick's friction, which would otherwise reverse it.
        // The repaint removes the indicator, drawn only while mTicking is set.
        stopTimer();
        if (PegThing* up = parent())
            addDirtyRect(up->clientRect());
    } else {
        mVelocity += mVelocity > 0.0F ? -mFriction * mTimeStep : mFriction * mTimeStep;
    }
    const float next = a + mTimeStep * mVelocity;
    // A result that is not finite is dropped, as place() converts the offset to int.
    if (std::isfinite(next))
        mOffset = next;
    place();
}

void CUIFScrollablePanel::drawOverlay()
{
    CUIFPanel::drawOverlay();
    PegThing* up = parent();
    if (up == nullptr || PegThing::screen() == nullptr)
        return;
    const PegRect client = up->clientRect();
    if (mTicking && client.height() < getHeight())
        drawIndicator(client);
    if (mShadowColor.isSet())
        drawShadows(client);
}

void CUIFScrollablePanel::drawIndicator(const PegRect& client)
{
    PegScreen& screen = *PegThing::screen();
    const PegRect& panel = outerRect();
    // The visible share scales both length and position. With 480 of 600 showing, f is 0.8 and the
    // bar 384 long; scrolled to the end its top is at 120 * 0.8 = 96, so it finishes exactly at
    // 480.
    const float f = static_cast<float>(client.height()) / static_cast<float>(getHeight());
    int length = client.height();
    // Overscroll shortens the bar by the gap that opens at either end.
    if (panel.top > client.top)
        length -= panel.top - client.top;
    if (panel.bottom < client.bottom)
        length -= client.bottom - panel.bottom;
    const int top
        = client.top + static_cast<int>(std::trunc(static_cast<float>(std::max(0, client.top - panel.top)) * f));
    const int lines = static_cast<int>(std::trunc(static_cast<float>(length) * f));
    if (lines <= 0)
        return;
    const int bottom = top + lines - 1;
    // Leaves the panel's last column for the faint right edge line, and keeps the bar at least one
    // column wide.
    const int left = panel.right - std::max(1, mIndicatorWidth - 2);
    const int right = panel.right - 1;
    screen.rectangle(PegRect(left, top, right, bottom), PegColor(kWhite, kWhite, PegColor::fill), 0);
    const std::uint32_t edge = withAlpha(kWhite, 10);
    screen.line(left - 1, top + 1, left - 1, bottom - 1, PegColor(edge, edge, PegColor::noFill), 1);
    screen.line(right + 1, top + 1, right + 1, bottom - 1, PegColor(edge, edge, PegColor::noFill), 1);
}

void CUIFScrollablePanel::drawShadows(const PegRect& client)
{
    PegScreen& screen = *PegThing::screen();
    const PegRect& panel = outerRect();
    const std::uint32_t rgb = mShadowColor.getWord();
    const std::int32_t alpha = mShadowColor.getAlpha();
    const int right = client.right - 5;
    // A shadow appears only at an edge beyond which content is hidden.
    if (panel.top < client.top) {
        // From the innermost line up to the edge, each darker.
        const int count = mShadowHeight;
        const std::int32_t step = (kInnermostShadowAlpha - alpha) / count;
        for (int i = 0; i < count; ++i)
            horizontal(screen, client.left, right, client.top + count - 1 - i,
                withAlpha(rgb, kInnermostShadowAlpha - i * step));
    }
    if (panel.bottom > client.bottom) {
        // This band covers mShadowHeight + 2 rows: with a height of 10 and a bottom of 479, rows
        // 468 to 479.
        const int first = client.bottom - mShadowHeight - 1;
        const int count = client.bottom - first + 1;
        const std::int32_t step = (kInnermostShadowAlpha - alpha) / count;
        for (int i = 0; i < count; ++i)
            horizontal(screen, client.left, right, first + i, withAlpha(rgb, kInnermostShadowAlpha - i * step));
    }
}

} // namespace UIF

/*
 * Records the needle holes of an emulated sewing machine and paints them, with the needle and a
 * measuring line, into a widget. Item observers feed initialized() and valueChanged(), and hoop
 * messages come in through onMessage(). Feed and hoop travel add up until the needle bar goes
 * down, which turns them into a new hole. redraw() notifies the fabric model's listeners, and the
 * model's drawer leads back into draw(). The pointer actions drag the fabric by sending item
 * changes and set the two points of a measurement.
 */
#include "ui/uicsim/csimfabricobserver.h"

#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace UICSim {

// Read at each draw, so a change shows only when the view is next painted.
bool CSimFabricObserver::fabricLinesDark = true;
bool CSimFabricObserver::fabricMeasureOverlay = true;

namespace {
    constexpr std::uint32_t kBlack = 0x000000;
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kGreen = 0x00FF00;
    constexpr std::uint32_t kBlue = 0x0000BF;
    constexpr std::uint16_t kMeasureSignal = 0x100;

    // Exactly 0.5 counts as down; NaN fails the comparison and counts as up.
    bool isNeedleDownAt(double needleBar) { return needleBar <= 0.5; }

    // A coordinate of the kit, or false for a value that is no number.
    bool pixel(double value, int& out)
    {
        // Tested before the clamp, which would let NaN through to an undefined cast. Finite values
        // are limited, 40000 to 32767 for example; on false, out stays untouched.
        if (!std::isfinite(value))
            return false;
        out = static_cast<int>(std::clamp(value, -32768.0, 32767.0));
        return true;
    }

    void mark(PegScreen& screen, const PegPoint& at, std::uint32_t colour)
    {
        screen.rectangle(PegRect(at.x, at.y, at.x, at.y), PegColor(colour, colour, PegColor::fill), 0);
    }

    void square(PegScreen& screen, const PegPoint& at, int half, std::uint32_t outline, std::uint32_t fill)
    {
        screen.rectangle(
            PegRect(at.x - half, at.y - half, at.x + half, at.y + half), PegColor(outline, fill, PegColor::fill), 1);
    }
} // namespace

// ---- Item observers ----

CSimFabricObserver::CPFEObserver::CPFEObserver(CSimFabricObserver& owner, EKind kind, std::string itemName)
    : CLatestItemValueReceiver(owner.mItemValues)
    , mOwner(owner)
    , mKind(kind)
    , mItemName(std::move(itemName))
{
    // The filter is in place before the subscription, so values arriving from then on are checked
    // against this item's name.
    setItemIdFilter(mItemName);
    PFEI::subscribeItemValueChanged(this, mItemName, true);
}

CSimFabricObserver::CPFEObserver::~CPFEObserver() { PFEI::subscribeItemValueChanged(this, mItemName, false); }

void CSimFabricObserver::CPFEObserver::onLatestValue(double value) { mOwner.valueChanged(mKind, value); }

bool CSimFabricObserver::CPFEObserver::foldsInto(double queued, double value) const
{
    // For the needle bar, 0.7 followed by 0.9 may merge, but 0.2 followed by 0.9 may not: merging
    // across the 0.5 limit could swallow a whole down stroke and with it a hole.
    return mKind != eNeedleBar || isNeedleDownAt(queued) == isNeedleDownAt(value);
}

void CSimFabricObserver::CPFEObserver::onInitialized(const PFEI::CMsgPFEItemInitialized& message)
{
    // An item reported with factor 0 is ignored, and the observer keeps the value it had.
    if (message.mFactor == 0.0)
        return;
    mOwner.initialized(mKind, message.mValue);
}

// ---- The fabric model and its drawer ----

CSimFabricObserver::CFabric::~CFabric()
{
    if (mDrawer != nullptr)
        mDrawer->release();
}

UIF::IUIFBitmapProvider* CSimFabricObserver::CFabric::getBitmapProvider()
{
    if (mDrawer == nullptr) {
        mDrawer = new CDrawer(*this);
        // The model's own reference, given back in its destructor; later calls return the same
        // drawer.
        mDrawer->addRef();
    }
    return mDrawer;
}

void CSimFabricObserver::CFabric::setValue(float /*value*/)
{
    if (mObserver != nullptr)
        mObserver->clearFabric();
}

void CSimFabricObserver::CFabric::CDrawer::drawDirect(PegThing* thing)
{
    if (thing != nullptr && mFabric.mObserver != nullptr)
        mFabric.mObserver->draw(*thing);
}

// ---- Pointer callbacks ----

void CSimFabricObserver::CActionLBPressed::onPosition(UIF::CUIFWidget* /*widget*/, std::int32_t x, std::int32_t y)
{
    if (mObserver != nullptr)
        mObserver->pressed(x, y);
}

void CSimFabricObserver::CActionLBReleased::onPosition(
    UIF::CUIFWidget* /*widget*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    // Ends only the drag. The measuring points stay, so a click without movement leaves its point
    // set.
    if (mObserver != nullptr && mObserver->mFabricModel != nullptr)
        mObserver->mDragging = false;
}

void CSimFabricObserver::CActionPointerMoved::onPosition(UIF::CUIFWidget* /*widget*/, std::int32_t x, std::int32_t y)
{
    if (mObserver != nullptr)
        mObserver->moved(x, y);
}

// ---- The observer ----

CSimFabricObserver::CSimFabricObserver()
{
    static constexpr std::pair<EKind, const char*> kItems[]
        = { { eNeedleBar, "NeedleBar" }, { eFeedDogZ, "FeedDogZPosition" }, { eFeedDogX, "FeedDogXPosition" },
              { eFeedDogY, "FeedDogYPosition" }, { eNeedlePosition, "NeedlePosition" },
              { eFabricPositionX, "FabricPositionX" }, { eFabricPositionY, "FabricPositionY" } };
    // Each observer subscribes in its constructor and is given mItemValues as its queue. That
    // member is declared before mItemObservers, so it already exists here and is destroyed after
    // them.
    for (const auto& [kind, name] : kItems)
        mItemObservers.push_back(std::make_unique<CPFEObserver>(*this, kind, name));
    mPressedAction = new CActionLBPressed(*this);
    // The observer's own reference keeps the action alive when a widget releases it.
    mPressedAction->addRef();
    mReleasedAction = new CActionLBReleased(*this);
    mReleasedAction->addRef();
    mMovedAction = new CActionPointerMoved(*this);
    mMovedAction->addRef();
}

CSimFabricObserver::~CSimFabricObserver()
{
    // Goes first: this unsubscribes the items, so no value arrives while the model and actions are
    // taken apart.
    mItemObservers.clear();
    if (mFabricModel != nullptr) {
        // Detached before the release, because a widget may still hold the model and call it
        // later.
        mFabricModel->detach();
        mFabricModel->release();
    }
    for (CPointerAction* action : { static_cast<CPointerAction*>(mPressedAction),
             static_cast<CPointerAction*>(mReleasedAction), static_cast<CPointerAction*>(mMovedAction) }) {
        action->detach();
        action->release();
    }
    mHoles.clear();
}

void CSimFabricObserver::resetDrawingSwitches()
{
    fabricLinesDark = true;
    fabricMeasureOverlay = true;
}

CSimFabricObserver::CFabric* CSimFabricObserver::getFabricModel()
{
    if (mFabricModel == nullptr) {
        mFabricModel = new CFabric(*this);
        mFabricModel->addRef();
    }
    return mFabricModel;
}

void CSimFabricObserver::clearFabric()
{
    mHoles.clear();
    clearMeasurement();
    redraw();
}

void CSimFabricObserver::clearMeasurement()
{
    mMeasureEndFixed = false;
    // Both coordinates at 0 is the mark for a point that is not set; pressed(), moved(),
    // measureText() and draw() all test for it.
    mMeasureStartX = mMeasureStartY = mMeasureEndX = mMeasureEndY = 0;
}

void CSimFabricObserver::redraw()
{
    if (mFabricModel != nullptr)
        mFabricModel->notifyListeners();
}

void CSimFabricObserver::initialized(EKind kind, double value)
{
    // Takes values as starting points without counting travel: a feed dog first reported at 5 and
    // then changed to 7 has moved 2, not 7.
    switch (kind) {
    case eFeedDogX:
        mFeedDogX = value;
        break;
    case eFeedDogY:
        mFeedDogY = value;
        break;
    case eFeedDogZ:
        mFeedDogZ = value;
        break;
    case eFabricPositionX:
        mFabricPositionX = value;
        break;
    case eFabricPositionY:
        mFabricPositionY = value;
        break;
    case eNeedleBar:
        // A needle that is already down at the start makes no hole.
        mNeedleDown = isNeedleDownAt(value);
        redraw();
        break;
    case eNeedlePosition:
        mNeedlePosition = value;
        redraw();
        break;
    }
}

void CSimFabricObserver::valueChanged(EKind kind, double value)
{
    switch (kind) {
    case eFeedDogX:
        // Feed counts only while the feed dog's height is not negative, but its position is always
        // followed. Going from 0 to 2 at height 1 adds 2; the way back at height -1 adds nothing.
        if (mFeedDogZ >= 0.0)
            mFeedSinceStitchX += value - mFeedDogX;
        mFeedDogX = value;
        break;
    case eFeedDogY:
        if (mFeedDogZ >= 0.0)
            mFeedSinceStitchY += value - mFeedDogY;
        mFeedDogY = value;
        break;
    case eFeedDogZ:
        mFeedDogZ = static_cast<float>(value);
        break;
    case eNeedleBar: {
        const bool down = isNeedleDownAt(value);
        // Only a change of side matters, so repeated values on one side make no second hole.
        if (down == mNeedleDown)
            return;
        mNeedleDown = down;
        if (down) {
            // The newest hole goes to the front, index 0, with the travel collected since the
            // previous one.
            mHoles.push_front(SHole { static_cast<float>(mHoopSinceStitchX) + static_cast<float>(mFeedSinceStitchX),
                static_cast<float>(mNeedlePosition),
                static_cast<float>(mFeedSinceStitchY) + static_cast<float>(mHoopSinceStitchY) });
            // That travel now belongs to the hole; kept here, it would count again in the next
            // one.
            mFeedSinceStitchX = mFeedSinceStitchY = mHoopSinceStitchX = mHoopSinceStitchY = 0.0;
            while (mHoles.size() > kMaxHoles)
                mHoles.pop_back();
        }
        redraw();
        break;
    }
    case eNeedlePosition:
        mNeedlePosition = value;
        redraw();
        break;
    case eFabricPositionX:
    case eFabricPositionY: {
        // Leaves the stored position as it was too, so the first change after the model exists
        // covers the whole distance.
        if (mFabricModel == nullptr)
            return;
        const bool x = kind == eFabricPositionX;
        double& position = x ? mFabricPositionX : mFabricPositionY;
        // A change of 0.001 in the item becomes 1.0 of hole travel.
        const auto d = static_cast<float>((value - position) * 1000.0);
        // Unlike feed and hoop travel, this goes straight into the newest hole, so the picture
        // follows a drag at once. With no holes, an entry is made to carry it.
        if (mHoles.empty())
            mHoles.push_front(x ? SHole { d, 0.0F, 0.0F } : SHole { 0.0F, 0.0F, d });
        else
            (x ? mHoles.front().moveX : mHoles.front().moveY) += d;
        redraw();
        position = value;
        break;
    }
    }
}

void CSimFabricObserver::onMessage(const EBYI::CMsgEBYHoopStatus& message)
{
    // Tenths with the sign turned: 25 followed by 35 gives -2.5 and then -3.5, which adds -1.0 to
    // the travel.
    const double x = -message.mPosInHoopX / 10.0;
    mHoopSinceStitchX += x - mHoopX;
    mHoopX = x;
    const double y = -message.mPosInHoopY / 10.0;
    mHoopSinceStitchY += y - mHoopY;
    mHoopY = y;
    redraw();
}

void CSimFabricObserver::pressed(std::int32_t x, std::int32_t y)
{
    if (mFabricModel == nullptr)
        return;
    mDragging = true;
    // The reference for moved(), so the first step of a drag counts from the press.
    mLastPointerX = x;
    mLastPointerY = y;
    // Without a drag between them, presses run in a cycle of three: the first sets the start, the
    // second fixes the end, the third clears both.
    if (mMeasureStartX == 0 && mMeasureStartY == 0) {
        mMeasureEndFixed = false;
        mMeasureStartX = x;
        mMeasureStartY = y;
        return;
    }
    if (mMeasureEndFixed) {
        clearMeasurement();
    } else {
        mMeasureEndFixed = true;
        mMeasureEndX = x;
        mMeasureEndY = y;
    }
    redraw();
}

void CSimFabricObserver::moved(std::int32_t x, std::int32_t y)
{
    if (mFabricModel == nullptr)
        return;
    // The fabric stays put while the needle is in it. Screen y grows downwards, hence the swapped
    // difference: 6 pixels up sends a Y position raised by 0.001.
    if (mDragging && !mNeedleDown) {
        send("FabricPositionX", (x - mLastPointerX) * kFabricUnitsPerPixel + mFabricPositionX);
        send("FabricPositionY", (mLastPointerY - y) * kFabricUnitsPerPixel + mFabricPositionY);
        mLastPointerX = x;
        mLastPointerY = y;
    }
    // A move reported on the clicked pixel itself is still a click; leaving it with the button
    // held makes it a drag, which drops the measurement.
    const bool atStart = x == mMeasureStartX && y == mMeasureStartY;
    const bool atEnd = x == mMeasureEndX && y == mMeasureEndY;
    if (mDragging && !atStart && !atEnd) {
        clearMeasurement();
    } else if (!mDragging && !mMeasureEndFixed && (mMeasureStartX != 0 || mMeasureStartY != 0)) {
        // Until the second press fixes it, the end follows the pointer and the line stretches
        // along.
        mMeasureEndX = x;
        mMeasureEndY = y;
        redraw();
    }
}

// ---- Drawing ----

CSimFabricObserver::SLayout CSimFabricObserver::layout(const PegRect& rect, float tag)
{
    SLayout out;
    out.scale = tag > 0.0F ? tag : 9.0;
    const int height = rect.bottom - rect.top + 1;
    // Edges are inclusive: top 0 and bottom 299 give height 300 and a base line at 199, a third
    // above the bottom.
    out.baseY = rect.bottom - height / 3;
    out.centreX = (rect.left + rect.right) * 0.5;
    return out;
}

bool CSimFabricObserver::holePosition(const SLayout& at, std::size_t k, PegPoint& out) const
{
    double sumX = 0.0;
    double sumY = 0.0;
    // Hole k is shifted by the moves of the holes newer than it, not by its own. At scale 9, a
    // newest hole with moveX 2 puts the next older one 18 pixels further right.
    for (std::size_t i = 0; i < k && i < mHoles.size(); ++i) {
        sumX += mHoles[i].moveX;
        sumY += mHoles[i].moveY;
    }
    return k < mHoles.size() && pixel(at.centreX + at.scale * mHoles[k].needleX + at.scale * sumX, out.x)
        && pixel(at.baseY - at.scale * sumY, out.y);
}

bool CSimFabricObserver::needlePoint(const SLayout& at, PegPoint& out) const
{
    out.y = at.baseY;
    return pixel(at.centreX + at.scale * mNeedlePosition, out.x);
}

std::string CSimFabricObserver::measureText(double scale) const
{
    const bool start = mMeasureStartX != 0 || mMeasureStartY != 0;
    const bool end = mMeasureEndX != 0 || mMeasureEndY != 0;
    if (start && end) {
        char text[64];
        // Turns pixels back into item units: 45 pixels at scale 9 read as 5.00.
        std::snprintf(text, sizeof text, "dX=%.2f, dY=%.2f", std::abs(mMeasureStartX - mMeasureEndX) / scale,
            std::abs(mMeasureStartY - mMeasureEndY) / scale);
        return text;
    }
    return start ? "Click next point" : "Click to measure";
}

void CSimFabricObserver::draw(PegThing& thing)
{
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr)
        return;
    const PegRect rect = thing.outerRect();
    auto* widget = dynamic_cast<UIF::CUIFWidget*>(&thing);
    // A thing that is no CUIFWidget has no tag; the 0 passed instead selects the default scale of
    // 9.
    const SLayout at = layout(rect, widget != nullptr ? widget->getTag() : 0.0F);
    const std::uint32_t lineColour = fabricLinesDark ? kBlack : kWhite;
    const std::uint32_t markColour = fabricLinesDark ? kWhite : kBlack;
    // The positions walk from the newest hole back, summing the moves once.
    double sumX = 0.0;
    double sumY = 0.0;
    PegPoint newer;
    bool newerKnown = false;
    for (std::size_t k = 0; k < mHoles.size(); ++k) {
        PegPoint here;
        // The formula of holePosition() with running sums; calling that for each of 800 holes
        // would repeat some 320,000 additions per axis.
        const bool known = pixel(at.centreX + at.scale * mHoles[k].needleX + at.scale * sumX, here.x)
            && pixel(at.baseY - at.scale * sumY, here.y);
        // One end inside the rectangle is enough to draw the line; a hole whose position is no
        // number breaks the chain on both sides.
        if (k >= 1 && known && newerKnown && (rect.contains(newer) || rect.contains(here))) {
            screen->line(newer.x, newer.y, here.x, here.y, PegColor(lineColour, lineColour, 0), 1);
            mark(*screen, newer, markColour);
        }
        // Added after placing the hole, as its own travel moves only the older ones.
        sumX += mHoles[k].moveX;
        sumY += mHoles[k].moveY;
        newer = here;
        newerKnown = known;
    }
    PegPoint needle;
    const bool needleKnown = needlePoint(at, needle);
    PegPoint newest;
    if (needleKnown && holePosition(at, 0, newest)) {
        // The green line shows the travel since the last hole, from that hole to the needle.
        screen->line(newest.x, newest.y, needle.x, needle.y, PegColor(kGreen, kGreen, 0), 1);
        mark(*screen, newest, markColour);
    }
    if (needleKnown) {
        if (mNeedleDown)
            square(*screen, needle, 3, kBlack, kWhite);
        else
            square(*screen, needle, 4, kBlue, kGreen);
    }
    // Needs both the widget's signal bit and the process-wide switch, so a view can go without the
    // overlay while another shows it.
    if ((thing.getSignals() & kMeasureSignal) != 0 && fabricMeasureOverlay) {
        if ((mMeasureStartX != 0 || mMeasureStartY != 0) && (mMeasureEndX != 0 || mMeasureEndY != 0))
            screen->line(mMeasureStartX, mMeasureStartY, mMeasureEndX, mMeasureEndY, PegColor(kBlue, kBlue, 0), 1);
        const std::string text = measureText(at.scale);
        screen->drawText(PegPoint { rect.left + 10, rect.bottom - 20 }, text.c_str(), PegColor(kBlue, kBlue, 0),
            PegThing::defaultFont());
    }
}

} // namespace UICSim

/*
 * Keeps a local copy of one emulated item's value and tells the listeners when it changes. A set
 * value goes out as a request and returns as a report, so the copy changes only in the two report
 * handlers. The angle drawer reads the same copy each time it paints.
 */
#include "ui/uicsim/cuicsimmodelpfeitem.h"

#include "peg/PegScreen.h"
#include "peg/PegSine.h"
#include "peg/PegThing.h"

#include <algorithm>
#include <cmath>

namespace UICSim {

namespace {
    constexpr std::uint32_t kLineColour = 0x0000BF;
    constexpr std::uint32_t kCentreColour = 0x00BF00;
    constexpr std::uint32_t kTipColour = 0xBF0000;

    void square(PegScreen& screen, const PegPoint& at, std::uint32_t colour)
    {
        screen.rectangle(PegRect(at.x - 3, at.y - 3, at.x + 3, at.y + 3), PegColor(colour, colour, PegColor::fill), 0);
    }
} // namespace

bool CUICSimModelPFEItem::CAngleDrawer::geometry(
    double value, double defaultValue, const PegRect& client, SGeometry& out)
{
    const double turns = value - defaultValue;
    if (!std::isfinite(turns))
        return false;
    // The degrees (turns x 360 + 90) are truncated toward zero, then
    // brought into 0 to 359. The whole turns are kept apart, a multiple of
    // 360 that only decides the truncation's direction, so that any finite
    // value has its angle.
    const double whole = std::trunc(turns);
    const double rest = (turns - whole) * 360.0 + 90.0;
    // For -1.101 turns, rest is 53.64 but the whole angle is -306.36. Cut toward zero that is
    // -306, or 54, so the rest must be rounded up.
    const double truncated = whole * 360.0 + rest >= 0.0 ? std::floor(rest) : std::ceil(rest);
    // The remainder keeps its sign in C++: -90 becomes 270, straight down.
    out.angle = (static_cast<std::int32_t>(truncated) % 360 + 360) % 360;
    out.centre = PegPoint { (client.left + client.right) / 2, (client.top + client.bottom) / 2 };
    // Half the shorter side less 4 leaves room for the tip's square, which reaches 3 pixels out. A
    // 100 by 60 area gives 26.
    const std::int32_t radius = std::min(client.right - client.left + 1, client.bottom - client.top + 1) / 2 - 4;
    // The sine and cosine come scaled by 1024; y is subtracted because it grows downward on the
    // screen.
    out.tip = PegPoint { out.centre.x + radius * pegCos(out.angle) / 1024,
        out.centre.y - radius * pegSin(out.angle) / 1024 };
    return true;
}

void CUICSimModelPFEItem::CAngleDrawer::drawDirect(PegThing* thing)
{
    PegScreen* screen = PegThing::screen();
    SGeometry g;
    if (thing == nullptr || screen == nullptr
        || !geometry(mModel.getValue(), mModel.getDefault(), thing->clientRect(), g))
        return;
    screen->line(g.centre.x, g.centre.y, g.tip.x, g.tip.y, PegColor(kLineColour, kLineColour, 0), 1);
    square(*screen, g.centre, kCentreColour);
    square(*screen, g.tip, kTipColour);
}

CUICSimModelPFEItem::CUICSimModelPFEItem(std::string itemName, bool showsAngle)
    : mItemName(std::move(itemName))
    , mShowsAngle(showsAngle)
{
    setItemIdFilter(mItemName);
    PFEI::subscribeItemValueChanged(this, mItemName, true);
}

CUICSimModelPFEItem::~CUICSimModelPFEItem()
{
    PFEI::subscribeItemValueChanged(this, mItemName, false);
    if (mAngleDrawer != nullptr)
        mAngleDrawer->release();
}

UIF::IUIFBitmapProvider* CUICSimModelPFEItem::getBitmapProvider()
{
    if (!mShowsAngle)
        return nullptr;
    // The model holds a reference of its own, given back in the destructor.
    if (mAngleDrawer == nullptr) {
        mAngleDrawer = new CAngleDrawer(*this);
        mAngleDrawer->addRef();
    }
    return mAngleDrawer;
}

void CUICSimModelPFEItem::setValue(float value)
{
    // getValue still returns the old value after this call.
    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender::send(mItemName, static_cast<double>(value));
}

void CUICSimModelPFEItem::onLatestValue(double value)
{
    // A repeated value wakes no listener.
    if (value == mItemValue)
        return;
    mItemValue = value;
    notifyListeners();
}

void CUICSimModelPFEItem::onInitialized(const PFEI::CMsgPFEItemInitialized& message)
{
    // A zero factor would turn every display value into 0.
    if (message.mFactor == 0.0 || message.mItemId != mItemName)
        return;
    mItemValue = message.mValue;
    mItemFactor = message.mFactor;
    // A range set by the layout stays.
    if (getMin() == 0.0F && getMax() == 1.0F) {
        setMin(static_cast<float>(message.mRangeMin));
        setMax(static_cast<float>(message.mRangeMax));
    }
    // Sent even for an unchanged value, so listeners get a first report of 0 too.
    notifyListeners();
}

} // namespace UICSim

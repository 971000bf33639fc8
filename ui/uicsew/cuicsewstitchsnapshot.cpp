/*
 * Draws stitch previews to the screen and into thumbnail bitmaps. A drawer attached to a widget
 * calls back into the snapshot, which either draws through a view registered under the widget's
 * name or works out its own mapping from the widget's style and the stitch extents. The mapping
 * turns stitch coordinates, in thousandths of a millimetre, into pixels; range band, grid and
 * stitches follow in that order, and relief comes last because it looks for line colours among
 * finished pixels. Thumbnails use the same steps with mTarget pointing at an offscreen bitmap.
 * Sewing parameters are read through typed helpers that return nothing when a value is absent or
 * of the wrong type.
 */
#include "ui/uicsew/cuicsewstitchsnapshot.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "ui/uici/uicioffscreen.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uicsew/cuicsewmodelstitchwidth.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uif/cuifbitmapdrawer.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifbitmapstreamfactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

namespace UICSew {

namespace {
    constexpr TColour kGridColour = rgb(180, 180, 180);
    constexpr TColour kBlue = rgb(0, 0, 255);
    constexpr TColour kWhite = rgb(255, 255, 255);
    constexpr TColour kGreen = rgb(0, 221, 0);
    constexpr TColour kThumbBackground = rgb(150, 150, 150);
    constexpr TColour kBevelDark = rgb(160, 160, 160);
    constexpr TColour kBevelLight = rgb(240, 240, 240);

    // Points far outside the view are pulled to the screen limit on both sides, so a huge scaled
    // value cannot wrap when narrowed to 32 bits.
    std::int32_t clampScreen(std::int64_t v)
    {
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(v, -CStitchMapping::kScreenLimit, CStitchMapping::kScreenLimit));
    }
    std::int32_t clampInt32(std::int64_t v)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
    // b - a + 1, or 1 when that leaves the 32-bit range.
    std::int64_t span(std::int32_t a, std::int32_t b)
    {
        const std::int64_t s = static_cast<std::int64_t>(b) - a + 1;
        return s > std::numeric_limits<std::int32_t>::max() || s < std::numeric_limits<std::int32_t>::min() ? 1 : s;
    }
    // An inverted range gives a zero or negative span; lifting it to 1 keeps scale numerators and
    // denominators positive.
    std::int64_t atLeastOne(std::int64_t v) { return v < 1 ? 1 : v; }
    // The sum is formed in 64 bits because two large 32-bit ends could overflow. Halves are cut
    // toward zero: 0 and 99 give 49, and 0 and -99 give -49.
    std::int32_t mid(std::int32_t a, std::int32_t b) { return static_cast<std::int32_t>((std::int64_t(a) + b) / 2); }

    PegColor penOf(TColour colour) { return PegColor(colour, colour, PegColor::fill); }

    // The widget area's pixels: the thumbnail's bitmap or the drawing frame,
    // addressed in screen coordinates and cut to what exists.
    class CPixels {
    public:
        // With a bitmap the drawer covers all of it and the origin is 0,0. With the screen the
        // drawer covers just the clipped rectangle, so the origin is that rectangle's corner and
        // get and set subtract it. Without either there is no drawer and inside is false
        // everywhere.
        CPixels(PegBitmap* target, const PegRect& rect)
        {
            if (target != nullptr) {
                mDrawer = std::make_unique<UIF::CUIFBitmapDrawer>(target);
                mOrigin = PegPoint { 0, 0 };
                mArea = rect & PegRect(0, 0, target->width - 1, target->height - 1);
            } else if (PegScreen* screen = PegThing::screen()) {
                const PegRect whole = screen->screenRect();
                const PegRect local = rect & PegRect(0, 0, whole.width() - 1, whole.height() - 1);
                mDrawer = std::make_unique<UIF::CUIFBitmapDrawer>(screen, local);
                mOrigin = PegPoint { local.left, local.top };
                mArea = local;
            }
            // A drawer without width or height has no pixels, so the area is emptied and inside
            // rejects each point before get or set can reach it.
            if (mDrawer && (mDrawer->getWidth() == 0 || mDrawer->getHeight() == 0))
                mArea = PegRect();
        }
        // Must be true for a point before get or set is called on it, since those use the drawer
        // without a check of their own.
        bool inside(int x, int y) const { return mDrawer && mArea.contains(PegPoint { x, y }); }
        std::uint32_t get(int x, int y) const { return mDrawer->getPixel(x - mOrigin.x, y - mOrigin.y) & 0xFFFFFFu; }
        void set(int x, int y, std::uint32_t c) { mDrawer->setPixel(x - mOrigin.x, y - mOrigin.y, c & 0xFFFFFFu); }
        UIF::CUIFBitmapDrawer* drawer() const { return mDrawer.get(); }
        const PegRect& area() const { return mArea; }

    private:
        std::unique_ptr<UIF::CUIFBitmapDrawer> mDrawer;
        PegPoint mOrigin;
        PegRect mArea;
    };

    // Holds one reference per provider, taken in namedBitmap when the entry is stored and given
    // back by clear.
    struct CNamedBitmaps {
        std::map<std::string, UIF::CUIFStreamedBitmapProvider*> providers;
        ~CNamedBitmaps() { clear(); }
        void clear()
        {
            for (auto& [name, provider] : providers)
                provider->release();
            providers.clear();
        }
    };
    // Emptied by the UI's end, never by a static destructor.
    CNamedBitmaps& namedBitmaps()
    {
        static auto* bitmaps = new CNamedBitmaps;
        return *bitmaps;
    }

    // Pixels are compared without their top byte, so the searched colour must have a clear top
    // byte to match. The replacement is written whole, top byte included. Rows are read as 32-bit
    // pixels.
    void replaceInBitmap(PegBitmap* bitmap, TColour from, TColour to)
    {
        for (int y = 0; y < bitmap->height; ++y) {
            std::uint32_t* row = bitmap->row32(y);
            for (int x = 0; x < bitmap->width; ++x)
                if ((row[x] & 0xFFFFFFu) == from)
                    row[x] = to;
        }
    }

    std::uint16_t styleOf(const UIF::CUIFWidget& widget) { return widget.getStyle(); }
} // namespace

// ---- CStitchMapping

std::int64_t CStitchMapping::factorX() const
{
    // The fraction is dropped: a numerator of 90 at zoom 1.25 gives 112, not 112.5. A very small
    // zoom can therefore give 0, which toScreen accepts and toSource has to guard against.
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(scaleNumX) * zoom));
}
std::int64_t CStitchMapping::factorY() const
{
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(scaleNumY) * zoom));
}

// Scales the distance from the source anchor and adds the target anchor. The product is formed
// before the division; with factor 100, denominator 10000, source 0 and target 50, x = 2500 gives
// 25 + 50 = 75, while dividing first would give 0 + 50.
PegPoint CStitchMapping::toScreen(std::int32_t x, std::int32_t y) const
{
    std::int64_t sx = x;
    std::int64_t sy = y;
    // A quarter turn: y runs along the screen's width, and x is mirrored within the pivot range so
    // that the largest x lands at the top. With pivots 0 and 1000, x = 1000 becomes 0 and x = 0
    // becomes 1000. The source anchors are in these turned axes.
    if (rotated) {
        sx = y;
        sy = static_cast<std::int64_t>(pivotMinX) + pivotMaxX - x;
    }
    // A mapping that has not been fitted may still have a zero denominator, which would stop the
    // division below.
    const std::int64_t denX = scaleDenX == 0 ? 1 : scaleDenX;
    const std::int64_t denY = scaleDenY == 0 ? 1 : scaleDenY;
    // The product of a 33-bit difference and a factor clamped to 2^30 stays
    // inside 64 bits.
    const std::int64_t fx = std::clamp<std::int64_t>(factorX(), -(1LL << 30), 1LL << 30);
    const std::int64_t fy = std::clamp<std::int64_t>(factorY(), -(1LL << 30), 1LL << 30);
    const std::int64_t X = (sx - sourceX) * fx / denX + targetX;
    const std::int64_t Y = (sy - sourceY) * fy / denY + targetY;
    return PegPoint { clampScreen(X), clampScreen(Y) };
}

// Reverses the scaling and the anchors but not the quarter turn, so the results are in the axes
// used after toScreen's swap. When a factor is 0 all source points share one pixel, and the source
// anchor is returned instead of dividing by zero.
void CStitchMapping::toSource(std::int32_t screenX, std::int32_t screenY, std::int32_t& x, std::int32_t& y) const
{
    const std::int64_t fx = factorX();
    const std::int64_t fy = factorY();
    x = fx == 0 ? sourceX : clampInt32((std::int64_t(screenX) - targetX) * scaleDenX / fx + sourceX);
    y = fy == 0 ? sourceY : clampInt32((std::int64_t(screenY) - targetY) * scaleDenY / fy + sourceY);
}

// Ends are inclusive. The centre of the source range is tied to the centre of the target. At zoom
// 1, source 0 to 9999 on pixels 0 to 99 gives scale 100/10000 with anchors 4999 and 49, so 0 maps
// to 0 and 9999 to 99. The zoom and the rotated flag are left as they were.
void CStitchMapping::fit(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY, std::int32_t left,
    std::int32_t top, std::int32_t right, std::int32_t bottom, bool keepAspect)
{
    const std::int64_t sw = span(minX, maxX);
    const std::int64_t sh = span(minY, maxY);
    const std::int64_t tw = span(left, right);
    const std::int64_t th = span(top, bottom);
    if (keepAspect) {
        std::int64_t num = 0;
        std::int64_t den = 0;
        // Source units per pixel for each axis. The larger ratio is the tighter axis, and its
        // scale is used for both so that nothing sticks out: a 10000 by 5000 source on 100 by 100
        // pixels gives 100 and 50, so the width decides.
        const double rw = static_cast<double>(sw) / static_cast<double>(atLeastOne(tw));
        const double rh = static_cast<double>(sh) / static_cast<double>(atLeastOne(th));
        if (!(rw > rh)) {
            num = th;
            den = sh;
        } else {
            num = tw;
            den = sw;
        }
        scaleNumX = scaleNumY = clampInt32(atLeastOne(num));
        scaleDenX = scaleDenY = clampInt32(atLeastOne(den));
    } else {
        scaleNumX = clampInt32(atLeastOne(tw));
        scaleDenX = clampInt32(atLeastOne(sw));
        scaleNumY = clampInt32(atLeastOne(th));
        scaleDenY = clampInt32(atLeastOne(sh));
    }
    targetX = mid(left, right);
    targetY = mid(top, bottom);
    sourceX = mid(minX, maxX);
    sourceY = mid(minY, maxY);
}

// The source's x range is set against the target's height and its y range against the width,
// matching the swap in toScreen. Both axes share one scale in either mode.
void CStitchMapping::fitRotated(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY,
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, bool keepAspect)
{
    // toScreen mirrors x between these two values, so they must be the same range that the
    // vertical anchor below is taken from.
    pivotMinX = minX;
    pivotMaxX = maxX;
    rotated = true;
    const std::int64_t sw = span(minX, maxX);
    const std::int64_t sh = span(minY, maxY);
    const std::int64_t tw = span(left, right);
    const std::int64_t th = span(top, bottom);
    std::int64_t num = th;
    std::int64_t den = sw;
    if (keepAspect) {
        const double a = static_cast<double>(sh) / static_cast<double>(atLeastOne(tw));
        const double b = static_cast<double>(sw) / static_cast<double>(atLeastOne(th));
        // When y would need more units per pixel across the width than x does over the height, the
        // width sets the scale; otherwise the height scale chosen above stays.
        if (a > b) {
            num = tw;
            den = sh;
        }
        sourceX = mid(minY, maxY);
        targetX = mid(left, right);
    } else {
        // Here the scale always fills the height, and y starts at the left edge, so a long pattern
        // may run past the right edge instead of being shrunk.
        sourceX = minY;
        targetX = left;
    }
    scaleNumX = scaleNumY = clampInt32(atLeastOne(num));
    scaleDenX = scaleDenY = clampInt32(atLeastOne(den));
    targetY = mid(top, bottom);
    sourceY = mid(minX, maxX);
}

// ---- settings and registries

void CUICSewStitchSnapshot::Settings::reset()
{
    minimumExtent = 5500;
    lineColour = rgb(50, 50, 50);
    rangeColour = rgb(180, 180, 180);
    followWindowMin = -4500;
    followWindowMax = 4500;
    centreMarkSize = 9;
}

// Reports whether the stored value changed, so setting the current value again returns false, as
// does a rejected value below 1.
bool CUICSewStitchSnapshot::setMinimumExtent(std::int32_t value)
{
    ZEL_ASSERT(value >= 1);
    if (value < 1)
        return false;
    const bool changed = Settings::minimumExtent != value;
    Settings::minimumExtent = value;
    return changed;
}

// The stored minimum can widen the shown extent but not narrow it: 3000 still gives 5500, while
// 7000 gives 7000.
std::int32_t CUICSewStitchSnapshot::fixedExtent() { return std::max(Settings::minimumExtent, 5500); }

void CUICSewStitchSnapshot::releaseRegistries()
{
    CUICSewStitchView::releaseViews();
    CUICSewStitchView::resetFollowState();
    CPatternTypeIcons::getInstance().clear();
    releaseNamedBitmaps();
    Settings::reset();
}

CUICSewStitchSnapshot::CPatternTypeIcons& CUICSewStitchSnapshot::CPatternTypeIcons::getInstance()
{
    static auto* icons = new CPatternTypeIcons;
    return *icons;
}

// The first matching entry wins. The provider is returned without an added reference, and an entry
// stored with a null provider looks the same as no entry.
UIF::IUIFBitmapProvider* CUICSewStitchSnapshot::CPatternTypeIcons::findIcon(std::int32_t patternType) const
{
    for (const CIcon& icon : mIcons)
        if (icon.patternType == patternType)
            return icon.provider;
    return nullptr;
}

// Does not look for an existing entry of the same type; doAction does that before calling. The
// registry takes its own reference, which clear gives back.
void CUICSewStitchSnapshot::CPatternTypeIcons::add(std::int32_t patternType, UIF::IUIFBitmapProvider* provider)
{
    if (provider != nullptr)
        provider->addRef();
    mIcons.push_back(CIcon { patternType, provider });
}

void CUICSewStitchSnapshot::CPatternTypeIcons::clear()
{
    // The list is emptied before the references are dropped, so code that runs during a release
    // and looks up an icon finds no half-released entry.
    std::vector<CIcon> icons;
    icons.swap(mIcons);
    for (CIcon& icon : icons)
        if (icon.provider != nullptr)
            icon.provider->release();
}

CUICSewStitchSnapshot::CActionSetPatternTypeIcon::CActionSetPatternTypeIcon(
    std::int32_t patternType, UIF::IUIFBitmapProvider* provider, CPatternTypeIcons& registry)
    : mPatternType(patternType)
    , mRegistry(registry)
{
    UIF::assignReference(mProvider, provider);
}

CUICSewStitchSnapshot::CActionSetPatternTypeIcon::~CActionSetPatternTypeIcon() { UIF::dropReference(mProvider); }

void CUICSewStitchSnapshot::CActionSetPatternTypeIcon::doAction(UICI::CUIConfirmationTokenPtr)
{
    // The first icon registered for a pattern type stays. Later actions for that type do nothing
    // until the registry is cleared.
    if (mProvider == nullptr || mRegistry.findIcon(mPatternType) != nullptr)
        return;
    mRegistry.add(mPatternType, mProvider);
}

// Loads a bitmap on first use and keeps its provider for later calls. The caller gets a plain
// pointer that stays with the provider, so it must not be deleted or kept across
// releaseNamedBitmaps. Failed loads are not remembered, so the next call tries again.
PegBitmap* namedBitmap(const char* name)
{
    auto& bitmaps = namedBitmaps().providers;
    auto found = bitmaps.find(name);
    if (found != bitmaps.end()) {
        // A kept provider can have lost its bitmap. Its entry is then released and removed, and
        // the load below starts afresh.
        if (PegBitmap* bitmap = found->second->getBitmap())
            return bitmap;
        found->second->release();
        bitmaps.erase(found);
    }
    UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
    if (factory == nullptr)
        return nullptr;
    auto* provider = new UIF::CUIFStreamedBitmapProvider(name);
    provider->addRef();
    provider->setTransparentColorValue(UIF::CUIFColor(kWhite));
    // On failure the reference taken above is given back here, because the provider has not yet
    // been put in the map that would release it.
    if (!provider->initFromReader(factory->openBitmap(name)) || provider->getBitmap() == nullptr) {
        provider->release();
        return nullptr;
    }
    bitmaps[name] = provider;
    return provider->getBitmap();
}

void releaseNamedBitmaps() { namedBitmaps().clear(); }

// ---- the providers

void CUICSewStitchSnapshot::CDrawer::drawDirect(PegThing* thing)
{
    // A widget whose name has a registered view is drawn with that view's mapping and colours;
    // others use the style bits of the widget. Nothing is drawn for a null snapshot or for a thing
    // that is not a widget.
    auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
    if (mSnapshot == nullptr || widget == nullptr)
        return;
    if (CUICSewStitchView* view = CUICSewStitchView::findView(widget->getName()))
        mSnapshot->drawThroughView(*widget, *view);
    else
        mSnapshot->draw(*widget);
}

// Shows the full extents as width x height in whole millimetres, rounded to nearest: 4600 gives 5
// and 4400 gives 4. Without a snapshot the text is 0x0. The returned pointer refers to mText and
// is good until the next call.
const char* CUICSewStitchSnapshot::CTextProviderExtent::getText()
{
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    if (mSnapshot != nullptr)
        mSnapshot->getExtents(minX, maxX, minY, maxY, false, true);
    char text[48];
    std::snprintf(text, sizeof text,
        "%d"
        "x%d",
        static_cast<int>((std::int64_t(maxX) - minX + 500) / 1000),
        static_cast<int>((std::int64_t(maxY) - minY + 500) / 1000));
    mText = text;
    return mText.c_str();
}

// ---- the snapshot

CUICSewStitchSnapshot::CUICSewStitchSnapshot() { UIF::assignReference(mDrawer, new CDrawer(this)); }

// The providers are reference counted and may outlive the snapshot. They are detached before the
// references are dropped, and both drawDirect and getText check for a null snapshot.
CUICSewStitchSnapshot::~CUICSewStitchSnapshot()
{
    mDrawer->detach();
    UIF::dropReference(mDrawer);
    if (mExtentText != nullptr)
        mExtentText->detach();
    UIF::dropReference(mExtentText);
    mListeners.clear();
}

// Created on first request. The snapshot keeps its own reference, and callers that store the
// pointer need one of theirs.
CUICSewStitchSnapshot::CTextProviderExtent* CUICSewStitchSnapshot::getExtentText()
{
    if (mExtentText == nullptr)
        UIF::assignReference(mExtentText, new CTextProviderExtent(this));
    return mExtentText;
}

// Adding a listener twice keeps one entry, so a single removal is enough. Removing an unknown
// listener changes nothing. No reference is taken, so a listener has to unregister before it goes
// away.
void CUICSewStitchSnapshot::registerListener(ISewStitchSnapshotCB* cb, bool add)
{
    if (cb == nullptr)
        return;
    if (add) {
        if (std::find(mListeners.begin(), mListeners.end(), cb) == mListeners.end())
            mListeners.push_back(cb);
    } else {
        mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), cb), mListeners.end());
    }
}

// readAs takes 0 as the default layer and other values as the temporary layer, so this switch
// affects each value read through the helpers below.
void CUICSewStitchSnapshot::setUseDefaultLayer(bool useDefault) { mParameterLayer = useDefault ? 0 : 2; }

// Draws nothing at this level. The mapping is final when this is called, and relief is applied
// after it returns.
void CUICSewStitchSnapshot::drawStitches(const CStitchMapping&, UIF::CUIFWidget&, bool) {}

void CUICSewStitchSnapshot::drawInView(UIF::CUIFWidget&, CUICSewStitchView&) {}

// Shared path of the typed readers: a missing parameter, a missing or empty value and a failed
// conversion all end as nullopt, so callers choose their own fallback. The converter is a plain
// function pointer, so the lambdas passed in cannot capture anything.
template <typename T>
std::optional<T> CUICSewStitchSnapshot::readAs(
    std::int32_t id, std::optional<T> (*convert)(const PARI::CVariant&)) const
{
    const PARI::CParameterPtr parameter = PARI::getParameter(id);
    if (!parameter)
        return std::nullopt;
    const PARI::CVariant* value = parameter->getValue(mParameterLayer == 0 ? PARI::LAYER_DEFAULT : PARI::LAYER_TEMP);
    if (value == nullptr || value->isEmpty())
        return std::nullopt;
    return convert(*value);
}

std::optional<bool> CUICSewStitchSnapshot::readBool(std::int32_t id) const
{
    return readAs<bool>(id, [](const PARI::CVariant& v) -> std::optional<bool> {
        // Numbers are accepted as flags too, with anything but 0.0 counting as true.
        if (v.isBool())
            return v.getBool();
        if (v.isNumeric())
            return v.getDouble() != 0.0;
        return std::nullopt;
    });
}

std::optional<std::int32_t> CUICSewStitchSnapshot::readInt(std::int32_t id) const
{
    return readAs<std::int32_t>(id, [](const PARI::CVariant& v) -> std::optional<std::int32_t> {
        std::int32_t number = 0;
        if (v.readInt(number))
            return number;
        return std::nullopt;
    });
}

std::optional<double> CUICSewStitchSnapshot::readDouble(std::int32_t id) const
{
    return readAs<double>(id, [](const PARI::CVariant& v) -> std::optional<double> {
        if (!v.isNumeric())
            return std::nullopt;
        return v.getDouble();
    });
}

std::optional<std::vector<double>> CUICSewStitchSnapshot::readDoubles(std::int32_t id) const
{
    return readAs<std::vector<double>>(id, [](const PARI::CVariant& v) -> std::optional<std::vector<double>> {
        if (!v.isDoubleVector())
            return std::nullopt;
        return v.getDoubleVector();
    });
}

std::optional<std::vector<std::int32_t>> CUICSewStitchSnapshot::readInts(std::int32_t id) const
{
    return readAs<std::vector<std::int32_t>>(
        id, [](const PARI::CVariant& v) -> std::optional<std::vector<std::int32_t>> {
            if (!v.isIntVector())
                return std::nullopt;
            return v.getIntVector();
        });
}

// Chooses between three layouts: turned, fitted to the whole pattern, or a fixed scale where the
// pattern hangs from one edge. The fixed scale keeps widths comparable from one stitch to the
// next.
void CUICSewStitchSnapshot::computeMapping(UIF::CUIFWidget& widget, CStitchMapping& mapping)
{
    const std::uint16_t style = styleOf(widget);
    const PegRect r = widget.outerRect();
    const int shrink = (style & (PreviewStyle::kTurnedAspect | PreviewStyle::kTurned)) != 0 ? 2
        : (style & PreviewStyle::kEmphasis) != 0                                            ? 8
                                                                                            : 5;
    const PegRect inner(r.left + shrink, r.top + shrink, r.right - shrink, r.bottom - shrink);
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    getExtents(minX, maxX, minY, maxY, (style & PreviewStyle::kBalanced) != 0, (style & PreviewStyle::kFitAll) != 0);
    const std::int32_t w = fixedExtent();
    if (allowsRotation() && (style & (PreviewStyle::kTurnedAspect | PreviewStyle::kTurned)) != 0) {
        mapping.fitRotated(minX, minY, maxX, maxY, inner.left, inner.top, inner.right, inner.bottom,
            (style & PreviewStyle::kTurnedAspect) != 0);
    } else {
        // Half the fixed extent plus 300 of tolerance on each side: 5500 gives 3050. A pattern
        // reaching beyond that sideways is fitted as a whole unless the detail style is set;
        // kFitAll forces the fit in either case.
        const std::int64_t h = (std::int64_t(w) + 600) / 2;
        if (((minX < -h || maxX > h) && (style & PreviewStyle::kDetail) == 0) || (style & PreviewStyle::kFitAll) != 0) {
            mapping.fit(minX, minY, maxX, maxY, inner.left, inner.top, inner.right, inner.bottom, true);
            // A fifth more room, rounded down to whole multiples of d / 5000 mm.
            std::int64_t d = std::int64_t(mapping.scaleDenX) + mapping.scaleDenX / 5;
            // Worked through: a denominator of 9000 becomes 10800, k is 2, and the remainder of
            // 800 by 2000 is taken off, leaving 10000. Below 5000 k is 0 and the modulus becomes
            // 1, so nothing is rounded off. A larger denominator means a smaller picture, which
            // gives the margin.
            const std::int64_t k = d / 5000;
            d -= d % (k < 1 ? 1 : k * 1000);
            if (d > 0)
                mapping.scaleDenX = mapping.scaleDenY = clampInt32(d);
        } else {
            // The inner width always stands for the fixed extent, with x = 0 in the middle,
            // however wide the stitch is.
            mapping.scaleNumX = mapping.scaleNumY = inner.width();
            mapping.scaleDenX = mapping.scaleDenY = w;
            mapping.sourceX = 0;
            mapping.targetX = (inner.left + inner.right) / 2;
            const bool reversed = readBool(PARI::SEW_PERMANENT_REVERSE_Y).value_or(false);
            // Ties the pattern's start to an edge: minY to the top, or maxY to the bottom when
            // reversed. It reads the extents by reference, so it must run again after they change.
            auto place = [&] {
                mapping.targetY = reversed ? inner.bottom : inner.top;
                mapping.sourceY = reversed ? maxY : minY;
            };
            // Tests whether the end opposite the anchored one falls outside the inner area. It
            // goes through toScreen, so place must have set the anchors first.
            auto leaves = [&] {
                return reversed ? mapping.toScreen(0, minY).y < inner.top : mapping.toScreen(0, maxY).y > inner.bottom;
            };
            place();
            // Two steps: the full extents are tried at the fixed scale first, and the scale is
            // given up for a complete fit just when the pattern still does not fit.
            if ((style & PreviewStyle::kFitWhenLeaving) != 0 && leaves()) {
                getExtents(minX, maxX, minY, maxY, false, true);
                place();
                if (leaves())
                    mapping.fit(minX, minY, maxX, maxY, inner.left, inner.top, inner.right, inner.bottom, true);
            }
        }
    }
    // Replaces the vertical anchor chosen above while keeping the scale, so the picture starts at
    // the top edge.
    if ((style & PreviewStyle::kRepeated) != 0) {
        mapping.targetY = inner.top;
        mapping.sourceY = minY;
    }
}

void CUICSewStitchSnapshot::draw(UIF::CUIFWidget& widget)
{
    const std::uint16_t style = styleOf(widget);
    // Asking for the ranges alone without the ranges style leaves nothing to draw.
    if ((style & PreviewStyle::kRangesOnly) != 0 && (style & PreviewStyle::kRanges) == 0)
        return;
    bool band = false;
    // Turned and fitted previews get no band. In the detail style the band must be asked for;
    // otherwise it is shown when the stitch has no sideway motion.
    if ((style & (PreviewStyle::kTurnedAspect | PreviewStyle::kTurned | PreviewStyle::kFitAll)) == 0)
        band = (style & PreviewStyle::kDetail) != 0 ? (style & PreviewStyle::kRanges) != 0 : !hasSidewayMotion();
    CStitchMapping mapping;
    computeMapping(widget, mapping);
    if (band)
        drawBand(mapping, widget);
    if ((style & PreviewStyle::kRangesOnly) != 0)
        return;
    if ((style & PreviewStyle::kGrid) != 0)
        drawGrid(mapping, widget.outerRect(), kGridColour);
    drawStitches(mapping, widget, (style & PreviewStyle::kFitAll) != 0);
    applyRelief(widget, false);
}

// Paints the parts of the widget that lie outside the allowed needle ranges. The parameter lists
// start and end pairs in millimetres, so -2, -1, 1, 2 leaves three gaps: before -2, between -1 and
// 1, and after 2. An empty list fills the whole band.
void CUICSewStitchSnapshot::drawBand(const CStitchMapping& mapping, UIF::CUIFWidget& widget)
{
    PegScreen* screen = PegThing::screen();
    const std::optional<std::vector<double>> ranges = readDoubles(PARI::ZEL_ALLOWED_NEEDLE_PENETRATION_RANGE);
    if (screen == nullptr || !ranges)
        return;
    const PegRect r = widget.outerRect();
    const PegRect band(r.left + 5, r.top, r.right - 5, r.bottom);
    const std::vector<double>& v = *ranges;
    bool anchoredAtBand = false;
    // A single range as wide as the fixed extent, such as -2.75 to 2.75 against 5500, covers the
    // view and normally needs no marking. The exception is a needle bar range that is present but
    // empty: then drawing goes on and the icon sits at the band's corner.
    if (v.size() == 2 && (v[1] - v[0]) * 1000.0 >= fixedExtent()) {
        const std::optional<std::vector<double>> bar = readDoubles(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE);
        if (!bar || !bar->empty())
            return;
        anchoredAtBand = true;
    }
    auto screenX = [&](double mm) {
        return mapping.toScreen(clampInt32(static_cast<std::int64_t>(std::llround(mm * 1000.0))), 0).x;
    };
    std::optional<PegRect> firstGap;
    // Cuts the gap to the band and skips it when nothing is left, so ranges beyond the view or
    // touching each other paint nothing. The first gap really painted is remembered as the place
    // for the icon.
    auto fillGap = [&](int from, int to) {
        from = std::max(from, band.left);
        to = std::min(to, band.right);
        if (to < from)
            return;
        const PegRect gap(from, band.top, to, band.bottom);
        screen->rectangle(gap, penOf(Settings::rangeColour), 0);
        if (!firstGap)
            firstGap = gap;
    };
    // Fills start one pixel after the previous end, so beginning one pixel left of the band makes
    // the first gap start exactly at its edge.
    int previousEnd = band.left - 1;
    for (std::size_t i = 0; i + 1 < v.size() + 1 && i < v.size(); i += 2) {
        const int start = screenX(v[i]);
        fillGap(previousEnd + 1, start - 1);
        // A last start without an end counts as a range one pixel wide.
        previousEnd = i + 1 < v.size() ? screenX(v[i + 1]) : start;
    }
    fillGap(previousEnd + 1, band.right);
    if ((styleOf(widget) & PreviewStyle::kRangesOnly) != 0)
        return;
    if (firstGap || anchoredAtBand) {
        const PegRect corner = anchoredAtBand ? band : *firstGap;
        if (PegBitmap* icon = namedBitmap("forbiddenfootrange"))
            screen->bitmap(PegPoint { corner.left + 2, corner.top + 2 }, icon, 0);
    }
}

void CUICSewStitchSnapshot::drawGrid(const CStitchMapping& mapping, const PegRect& rect, TColour colour)
{
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr)
        return;
    const PegColor pen = penOf(colour);
    // Each run stops when a line leaves the widget or stops moving (a zero
    // factor or the kit's coordinate limit). The line at 0 opens the
    // rightward run of columns and the upward run of rows.
    auto run = [&](bool vertical, std::int32_t step) {
        int last = std::numeric_limits<int>::min();
        // The opposite run starts one step away from 0, so the zero line is not drawn twice.
        const bool fromZero = vertical ? step > 0 : step < 0;
        for (std::int64_t v = fromZero ? 0 : step;; v += step) {
            if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min())
                return;
            const PegPoint p = vertical ? mapping.toScreen(static_cast<std::int32_t>(v), 0)
                                        : mapping.toScreen(0, static_cast<std::int32_t>(v));
            const int s = vertical ? p.x : p.y;
            // Ending here also keeps the loop short: with a step of 10000 it would otherwise take
            // about 214748 rounds to reach the 32-bit limit.
            if (s == last)
                return;
            last = s;
            if (vertical) {
                if (step > 0 ? s >= rect.right : s <= rect.left)
                    return;
                screen->line(s, rect.top, s, rect.bottom, pen, 1);
            } else {
                if (step < 0 ? s <= rect.top : s >= rect.bottom)
                    return;
                screen->line(rect.left, s, rect.right, s, pen, 1);
            }
        }
    };
    // Lines are 10 mm apart in stitch coordinates, so their pixel distance follows the mapping's
    // scale.
    run(true, 10000);
    run(true, -10000);
    run(false, -10000);
    run(false, 10000);
}

// Only the low 24 bits of the key are compared, while the two shade colours keep their top byte,
// where the callers put a strength such as 180.
void CUICSewStitchSnapshot::applyShadowRelief(const PegRect& rect, TColour key, TColour upperLeft, TColour lowerRight)
{
    // On the part of the widget that has pixels.
    CPixels pixels(mTarget, rect);
    if (pixels.drawer() != nullptr && !pixels.area().isEmpty())
        pixels.drawer()->emboss(key & 0xFFFFFFu, upperLeft, lowerRight);
}

// The detail style uses the emboss of the drawer; other styles get a bevel of opaque pixels. The
// strong flag changes the emboss shadow from 160 to 230 and has no effect on the bevel.
void CUICSewStitchSnapshot::applyRelief(UIF::CUIFWidget& widget, bool strong)
{
    const TColour line = Settings::lineColour & 0xFFFFFFu;
    PegRect rect = widget.outerRect();
    if ((styleOf(widget) & PreviewStyle::kDetail) != 0) {
        applyShadowRelief(rect, line, line | (180u << 24), rgb(0, 0, 0, strong ? 230 : 160));
        return;
    }
    // With a border style other than 1, or 3 pixels in from each edge, the bevel stays off the
    // widget's frame.
    if (UIF::CUIFVisualAspect* aspect = widget.getCurrentVisualAspect();
        aspect != nullptr && aspect->getBorderStyle() != 1)
        rect = PegRect(rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3);
    CPixels pixels(mTarget, rect);
    if (pixels.drawer() == nullptr || rect.isEmpty())
        return;
    // These colours are not overwritten, so a bevel cannot eat into lines, marks or white areas.
    // It also means that a white background would receive no bevel at all.
    auto kept = [&](std::uint32_t c) { return c == line || c == kBlue || c == kWhite || c == kGreen; };
    auto put = [&](int x, int y, TColour c) {
        if (rect.contains(PegPoint { x, y }) && pixels.inside(x, y) && !kept(pixels.get(x, y)))
            pixels.set(x, y, c);
    };
    // Goes from the bottom row up, so where two lines are close the upper line's dark edge
    // replaces the light edge of the lower one. The outer rows and the last two columns do not
    // cast a bevel.
    for (int y = rect.top + rect.height() - 2; y >= rect.top + 1; --y)
        for (int x = rect.left; x <= rect.left + rect.width() - 3; ++x) {
            if (!pixels.inside(x, y))
                continue;
            const std::uint32_t c = pixels.get(x, y);
            if (c != line && c != kBlue)
                continue;
            // For a line pixel at 10,10 the dark pixels are 11,10 and 10,11, and the light ones
            // 10,9 and 8,10. Bevel colours are neither line colour nor blue, so they cast no bevel
            // of their own unless the line colour is set to match.
            put(x + 1, y, kBevelDark);
            put(x, y + 1, kBevelDark);
            put(x, y - 1, kBevelLight);
            put(x - 2, y, kBevelLight);
        }
}

void CUICSewStitchSnapshot::drawThroughView(UIF::CUIFWidget& widget, CUICSewStitchView& view)
{
    if ((styleOf(widget) & PreviewStyle::kRangesOnly) != 0)
        return;
    // The mapping belongs to the view and has to be prepared for this widget before the grid or
    // the stitches use it.
    view.prepareMapping(widget, this);
    if (view.gridColour)
        drawGrid(view.mapping, widget.outerRect(), *view.gridColour);
    bool highlightForDrawing = false;
    // With no segment chosen by the view, manual or tapering mode lends the current element
    // segment for this one drawing. It is set back to -1 afterwards, so the next drawing reads the
    // parameter again and a choice made by the view is left alone.
    if (view.highlightSegment == -1) {
        const std::optional<bool> manual = readBool(PARI::SEW_MANUAL_IS_ACTIVE);
        if (manual.value_or(false) || readBool(PARI::SEW_TAPERING_IS_ACTIVE).value_or(false)) {
            view.highlightSegment = readInt(PARI::SEW_ELEMENT_SEGMENT_INDEX).value_or(-1);
            highlightForDrawing = true;
        }
    }
    drawInView(widget, view);
    if (highlightForDrawing)
        view.highlightSegment = -1;
    // Relief is left out while a transition runs and returns with the first drawing after it.
    if (view.isTransitionRunning())
        return;
    if (view.reliefMode == 1)
        applyShadowRelief(
            widget.outerRect(), view.lineColour, (view.lineColour & 0xFFFFFFu) | (180u << 24), rgb(0, 0, 0, 180));
    else if (view.reliefMode == 2 && view.highlightColour)
        applyShadowRelief(widget.outerRect(), *view.highlightColour, (*view.highlightColour & 0xFFFFFFu) | (180u << 24),
            rgb(0, 0, 0, 180));
}

// The size is checked before the extents are fetched. On false the output values are untouched and
// both thumbnail functions return an empty pointer.
bool CUICSewStitchSnapshot::thumbnailExtents(std::int32_t width, std::int32_t height, std::int32_t& minX,
    std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY)
{
    if (width <= 0 || height <= 0 || width > UIF::CUIFBitmapDrawer::kMaxSide
        || height > UIF::CUIFBitmapDrawer::kMaxSide)
        return false;
    getExtents(minX, maxX, minY, maxY, false, true);
    return true;
}

// Draws into an offscreen panel and packs the bitmap as a parameter. The aspect flag matters for
// the turned layout alone; the upright one always keeps the aspect ratio. One pixel is left free
// on each side, so a width of 100 uses columns 1 to 98.
PARI::CParameterPtr CUICSewStitchSnapshot::renderThumbnailImpl(
    std::int32_t width, std::int32_t height, bool rotated, bool keepAspect, bool useSaveView)
{
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    if (!thumbnailExtents(width, height, minX, maxX, minY, maxY))
        return PARI::CParameterPtr();
    CStitchMapping mapping;
    if (rotated)
        mapping.fitRotated(minX, minY, maxX, maxY, 1, 1, width - 2, height - 2, keepAspect);
    else
        mapping.fit(minX, minY, maxX, maxY, 1, 1, width - 2, height - 2, true);
    // Held until the function returns. As it is created before the panel, it is destroyed after
    // it.
    std::unique_ptr<IOPI::IOffscreenScreen> temporary(
        UICI::createOffscreenScreen(IOPI::SScreenRect { 0, 0, width - 1, height - 1 }));
    UICI::COffscreenPanel off(
        width, height, CUICSewSettings::screensBuilt ? PreviewStyle::kDetail : 0, kThumbBackground);
    if (off.bitmap == nullptr)
        return PARI::CParameterPtr();
    // Sends the relief's pixel access to the bitmap instead of the screen. It must be null again
    // before the panel goes, or the next relief on screen would use a bitmap that no longer
    // exists.
    mTarget = off.bitmap;
    // The save view brings its own mapping, so the one fitted above serves the fallback when the
    // view is not wanted or not registered.
    CUICSewStitchView* view = useSaveView ? CUICSewStitchView::findView("SaveCombiView") : nullptr;
    if (view != nullptr) {
        drawThroughView(off.panel, *view);
    } else {
        drawStitches(mapping, off.panel, true);
        applyRelief(off.panel, true);
    }
    off.finish();
    mTarget = nullptr;
    // Drawn on grey and turned white at the end, because the bevel does not overwrite white
    // pixels. The grey differs from both bevel colours, so they survive the exchange.
    replaceInBitmap(off.bitmap, kThumbBackground, kWhite);
    return UICI::thumbnailOf(off.bitmap);
}

// Puts the stitches in the left third and up to three lines of text beside them: width, mode and
// length.
PARI::CParameterPtr CUICSewStitchSnapshot::renderHistoryThumbnailImpl(std::int32_t width, std::int32_t height)
{
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    if (!thumbnailExtents(width, height, minX, maxX, minY, maxY))
        return PARI::CParameterPtr();
    CStitchMapping mapping;
    // For a width of 240 the stitches take columns 5 to 86, and the text below starts at 240 * 5 /
    // 12 + 10 = 110, so the two do not meet.
    mapping.fit(minX, minY, maxX, maxY, 5, 2, width / 3 + 6, height - 4, true);
    UICI::COffscreenPanel off(width, height, PreviewStyle::kFitAll | PreviewStyle::kDetail, kThumbBackground);
    if (off.bitmap == nullptr)
        return PARI::CParameterPtr();
    mTarget = off.bitmap;
    drawStitches(mapping, off.panel, true);
    applyRelief(off.panel, true);
    mTarget = nullptr;
    replaceInBitmap(off.bitmap, kThumbBackground, kWhite);

    // The models' texts are the starting point. Overall measurements replace them where present,
    // so the order of these steps decides which value is shown.
    std::string widthText;
    std::string lengthText;
    if (CUICSewModelStitchWidth* model = CUICSewModelStitchWidth::getInstance())
        widthText = model->getText();
    if (CUICSewModelStitchLength* model = CUICSewModelStitchLength::getInstance())
        lengthText = model->getText();
    char text[32];
    if (const std::optional<double> overall = readDouble(PARI::SEW_PATTERN_OVERALL_WIDTH)) {
        std::snprintf(text, sizeof text, "%.1f", *overall);
        widthText = text;
    }
    // The overall length is used when the show type is absent, 0 or 2; with other types the
    // model's length text stays.
    const std::optional<std::int32_t> showType = readInt(PARI::SEW_SHOW_LENGTH_TYPE);
    if (!showType || *showType == 0 || *showType == 2)
        if (const std::optional<double> overall = readDouble(PARI::SEW_PATTERN_OVERALL_LENGTH)) {
            std::snprintf(text, sizeof text, "%.1f", *overall);
            lengthText = text;
        }
    std::string modeText;
    std::int32_t modeFont = 1;
    // Manual mode takes precedence, and the length control mode is then not read. Modes outside
    // the ones named here leave the text empty, which selects the two-line layout.
    if (readBool(PARI::SEW_MANUAL_IS_ACTIVE).value_or(false)) {
        modeText = "man";
    } else if (const std::optional<std::int32_t> mode = readInt(PARI::SEW_LENGTH_CONTROL_MODE)) {
        if (*mode == 1 || *mode == 5) {
            modeText = "auto";
            // Without a cutting-space length the length text stays.
            if (const std::optional<double> cut = readDouble(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH)) {
                // Rounds to the nearest half: 2.4 gives (25 + 240) / 50 * 50 = 250, shown as 2.5,
                // and 2.2 gives 245 / 50 * 50 = 200, shown as 2.0.
                const std::int64_t q = (25 - static_cast<std::int64_t>(std::trunc(-100.0 * *cut))) / 50 * 50;
                std::snprintf(text, sizeof text, "%.1f", static_cast<double>(q) / 100.0);
                lengthText = text;
            }
        } else if (*mode == 2 || *mode == 3) {
            modeText = "auto123";
            modeFont = 0;
        }
    }
    PegScreen* screen = PegThing::screen();
    const PegFont* font = UIF::CUIFTextDescriptor::getFont(1);
    if (screen != nullptr && font != nullptr) {
        const PegColor pen(rgb(250, 250, 250), 0, PegColor::noFill);
        const int x = width * 5 / 12 + 10;
        const int fh = screen->textHeight("0", font);
        // The text is drawn after the background exchange, so its pixels are not affected by it.
        // Each beginDraw needs the endDraw below.
        screen->beginDraw(&off.panel, off.bitmap);
        auto put = [&](int y, const std::string& t, const PegFont* f) {
            if (!t.empty() && f != nullptr)
                screen->drawText(PegPoint { x, y }, t.c_str(), pen, f, -1);
        };
        // Without a mode each text is centred in its half: with height 60 and text height 20 the
        // lines start at 6 and 34. With a mode the three lines go to the top, the middle and the
        // bottom.
        if (modeText.empty()) {
            put((height / 2 - fh) / 2 + 1, widthText, font);
            put((height / 2 - fh) / 2 + height / 2 - 1, lengthText, font);
        } else {
            const PegFont* mf = UIF::CUIFTextDescriptor::getFont(modeFont);
            put(2, widthText, font);
            // If the mode's font is missing, the height of the normal font stands in for the
            // calculation and put skips the text.
            put((height - (mf != nullptr ? screen->textHeight("0", mf) : fh)) / 2, modeText, mf);
            put(height - fh, lengthText, font);
        }
        screen->endDraw();
    }
    // Comes after the last text, so the panel is finished just before the bitmap is packed.
    off.finish();
    return UICI::thumbnailOf(off.bitmap);
}

} // namespace UICSew

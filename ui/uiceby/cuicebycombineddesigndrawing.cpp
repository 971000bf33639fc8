/*
 * Paints embroidery designs stop layer by stop layer, straight onto the screen or into an
 * off-screen bitmap kept for repeated drawing. The drawing methods choose a clip and a mapping,
 * build a short-lived CLayerPainter from them and feed it the layers that forEachLayer() yields.
 * The painter skips layers outside the clip, derives the colours and draws stones as discs and
 * stitches as lines or marks. drawDesigns() also decides which parts are grey and which are
 * painted last, on top. A kept bitmap is found again by size and mapping, not by content, so
 * clearCachedDrawings() has to run when the content changes.
 */
#include "ui/uiceby/cuicebycombineddesigndrawing.h"

#include "embroidery/uepi/cboundingbox.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istitchcoord.h"
#include "embroidery/uepi/istitchiterator.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/istoplayeriterator.h"
#include "embroidery/uepi/ithreaddata.h"
#include "embroidery/uepi/stoplayerkind.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/paramids.h"
#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cbitmapcache.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/uicebyclip.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uif/cuifbitmapdrawer.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace UICEby {

namespace {

    constexpr std::uint8_t kNeedleStitchRadius = 2;
    constexpr std::uint8_t kTypeSpecialCircle = 6;
    constexpr std::uint8_t kTypeSpecialSquare = 7;

    // Colours travel as 0xRRGGBB. The value is split into bytes for CUIFColor, shifted in
    // lightness there and packed again, so 0xFFFFA1 goes in as 255, 255 and 161.
    std::uint32_t adjusted(std::uint32_t colour, std::int32_t delta)
    {
        UIF::CUIFColor c(static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour), 0);
        c.adjustLightness(delta);
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        c.getRGB(r, g, b);
        return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
    }

    // A value that is not numeric, or a number other than exactly 1, counts as off.
    bool trueColourActivated()
    {
        const PARI::CParameterPtr valueParameter = PARI::getParameter(PARI::EBY_TRUE_COLOR_ACTIVATED);
        const PARI::CVariant* value = UICI::ParamReads::value(valueParameter);
        return UICI::ParamReads::isNumeric(value) && value->getFloat() == 1.0F;
    }

    // Calls fn with the layers in the iterator's order. A null design or a missing iterator leads
    // to no calls, which lets callers pass a design they did not find.
    template <class TFn> void forEachLayer(UEPI::IDesign* design, TFn fn)
    {
        if (design == nullptr)
            return;
        UEPI::CIteratorAccess<UEPI::IStopLayerIterator*> layers;
        design->createStopLayerIterator(layers);
        if (!layers)
            return;
        while (UEPI::IStopLayer* layer = layers->getNext())
            fn(layer);
    }

    // Paints stop layers into one target (the widget on the screen, or a
    // cached bitmap) through one mapping.
    class CLayerPainter {
    public:
        // The mapping is kept by reference and must outlive the painter, while the clip is copied.
        // The scale is screen pixels per design unit: 200 pixels for 1000 units give 0.2. The
        // max() keeps a design extent of zero from becoming a division by zero. Both settings are
        // read once here, so one drawing does not change style halfway.
        CLayerPainter(PegScreen& screen, const PegRect& clip, const CDesignViewMapping& mapping, const PegThing& widget,
            bool plainForm = false)
            : mScreen(screen)
            , mClip(clip)
            , mMapping(mapping)
            , mScale(static_cast<double>(mapping.screenExtentX) / std::max(1, mapping.designExtentX))
            , mArtisticView(!plainForm && CUICEbySettings::get().artisticView)
            , mTrueColour(trueColourActivated())
        {
            const PegRect& outer = widget.outerRect();
            // Steps of up to this many pixels are merged into the next line. In a widget of at
            // most 140 x 140 the limit is 0, so a step of a single pixel still gets its own line.
            mJoin = outer.width() > 140 || outer.height() > 140 ? 1 : 0;
        }

        // A null layer is accepted and ignored; drawDesigns() relies on this when it has no
        // current layer to put on top. A layer without thread data stays grey even when colour is
        // asked for.
        void paint(UEPI::IStopLayer* layer, bool inColour)
        {
            if (layer == nullptr || !visible(layer))
                return;
            const std::int32_t kind = layer->getLayerType();
            const UEPI::IThreadData* thread = layer->getThreadData();
            std::uint32_t colour = DesignDrawing::kGrey;
            if (inColour && thread != nullptr)
                colour
                    = DesignDrawing::threadColour(thread->getRed(), thread->getGreen(), thread->getBlue(), mTrueColour);
            // Below 0.3 pixels per unit the artistic form is dropped, as is its second thread
            // line; looping layers do not get it at any scale.
            const bool artistic = mArtisticView && kind != UEPI::eLayerLooping && mScale >= 0.3;
            const std::uint32_t shadow = adjusted(colour, artistic ? -45 : -30);
            const std::uint32_t highlight = adjusted(colour, artistic ? 25 : 10);
            // Stones are placed one by one and must not be joined, so they leave before the line
            // drawing.
            if (UEPI::isStoneKind(kind)) {
                paintStones(layer, kind, colour);
                return;
            }
            paintStitches(layer, kind, colour, shadow, highlight, artistic);
        }

    private:
        // Rounds to whole design units before mapping, with halves going away from zero: 10.5
        // becomes 11.
        CClipPoint toScreen(float x, float y) const
        {
            auto sx = static_cast<std::int32_t>(std::lround(x));
            auto sy = static_cast<std::int32_t>(std::lround(y));
            mMapping.designToScreen(sx, sy);
            return CClipPoint { sx, sy };
        }

        // Maps the four corners of the layer's box first and takes the extremes afterwards. Design
        // y grows upwards, so minY usually ends up as the lower edge on the screen and the box
        // cannot be compared as it is.
        bool visible(UEPI::IStopLayer* layer) const
        {
            UEPI::CBoundingBox box;
            layer->getBoundingBox(box, false);
            const CClipPoint corners[4] = { toScreen(static_cast<float>(box.minX), static_cast<float>(box.minY)),
                toScreen(static_cast<float>(box.maxX), static_cast<float>(box.minY)),
                toScreen(static_cast<float>(box.minX), static_cast<float>(box.maxY)),
                toScreen(static_cast<float>(box.maxX), static_cast<float>(box.maxY)) };
            std::int64_t left = corners[0].x;
            std::int64_t right = left;
            std::int64_t top = corners[0].y;
            std::int64_t bottom = top;
            for (const CClipPoint& p : corners) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            // A margin for the dots and circles around the points.
            const std::int64_t margin = 2 + static_cast<std::int64_t>(mScale * 40.0);
            // Touching the clip's edge counts as visible, since the clip's right and bottom belong
            // to it. At a scale of 1 the margin is 42 pixels, enough for the largest circle with
            // its radius of 40.
            return right + margin >= mClip.left && left - margin <= mClip.right && bottom + margin >= mClip.top
                && top - margin <= mClip.bottom;
        }

        bool inside(const CClipPoint& p) const
        {
            return p.x >= mClip.left && p.x <= mClip.right && p.y >= mClip.top && p.y <= mClip.bottom;
        }

        void line(const CClipPoint& a, const CClipPoint& b, std::uint32_t colour)
        {
            drawLine(mScreen, mClip, a.x, a.y, b.x, b.y, PegColor(colour, colour, PegColor::noFill), 1);
        }

        // The radius is cut to whole pixels and is at least 1, so a circle does not vanish in
        // small views. A width of 0 means a filled disc, other widths an outline.
        void circle(const CClipPoint& centre, double radius, std::uint32_t colour, int width)
        {
            const auto r = static_cast<std::int64_t>(std::max(1.0, radius));
            // This test runs on the 64-bit values, before the clamping below moves far edges and
            // would falsify the comparison.
            if (centre.x + r < mClip.left || centre.x - r > mClip.right || centre.y + r < mClip.top
                || centre.y - r > mClip.bottom)
                return;
            const auto clamp16
                = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -32000, 32000)); };
            const PegRect box(
                clamp16(centre.x - r), clamp16(centre.y - r), clamp16(centre.x + r), clamp16(centre.y + r));
            drawEllipse(
                mScreen, mClip, box, PegColor(colour, colour, width == 0 ? PegColor::fill : PegColor::noFill), width);
        }

        // The kind must lie between eLayerStone and eLayerStone + 3, as it indexes the radius
        // table directly; paint() asks isStoneKind() first. Coordinates are not checked with
        // isStitch(), so each one yields a disc.
        void paintStones(UEPI::IStopLayer* layer, std::int32_t kind, std::uint32_t colour)
        {
            static constexpr double kRadius[4] = { 10.0, 14.0, 15.0, 20.0 };
            const double radius = std::max(1.0, mScale * kRadius[kind - UEPI::eLayerStone]);
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> stitches;
            layer->createStitchIterator(stitches);
            if (!stitches)
                return;
            while (UEPI::IStitchCoord* coord = stitches->getNext()) {
                float x = 0.0F;
                float y = 0.0F;
                CUICEbyCombinedDesign::positionOf(*coord, x, y);
                circle(toScreen(x, y), radius, colour, 0);
            }
        }

        void paintStitches(UEPI::IStopLayer* layer, std::int32_t kind, std::uint32_t colour, std::uint32_t shadow,
            std::uint32_t highlight, bool artistic)
        {
            // In these kinds a coordinate that is no stitch ends the line, and the next stitch
            // starts a new one. In the others it is passed over and the line runs on from the last
            // stitch to the next.
            const bool breaksAtJumps = (kind >= 1 && kind <= 5) || kind == UEPI::eLayerPunch;
            const bool marks = kind == UEPI::eLayerPunch;
            // When stitches are drawn smaller than life, a second line one pixel beside the first
            // gives the thread its body.
            const bool twin = artistic && mScale < 1.0;
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> stitches;
            layer->createStitchIterator(stitches);
            if (!stitches)
                return;
            bool haveLast = false;
            CClipPoint last;
            while (UEPI::IStitchCoord* coord = stitches->getNext()) {
                if (!coord->isStitch()) {
                    if (breaksAtJumps)
                        haveLast = false;
                    continue;
                }
                float fx = 0.0F;
                float fy = 0.0F;
                CUICEbyCombinedDesign::positionOf(*coord, fx, fy);
                const CClipPoint p = toScreen(fx, fy);
                const std::uint8_t type = coord->getType();
                if (marks) {
                    // Punch layers get a short diagonal tick beside each stitch instead of lines.
                    // For a point at (10, 10) it runs from (12, 12) to (14, 14).
                    line(CClipPoint { p.x + 2, p.y + 2 }, CClipPoint { p.x + 4, p.y + 4 }, colour);
                } else if (!haveLast) {
                    last = p;
                    haveLast = true;
                } else if (std::llabs(p.x - last.x) > mJoin || std::llabs(p.y - last.y) > mJoin) {
                    // The start point moves on only after a line was drawn, so small steps add up
                    // instead of getting lost. With a limit of 1, points at x 0, 1 and 2 give no
                    // line to 1 and then one line from 0 to 2.
                    line(last, p, colour);
                    if (twin) {
                        // The second line is shifted sideways when the stitch covers more than 2
                        // pixels in height, otherwise downwards. Shifted along its own direction,
                        // it would mostly cover the first line.
                        const bool steep = std::llabs(p.y - last.y) > 2;
                        const CClipPoint shift { steep ? 1 : 0, steep ? 0 : 1 };
                        const CClipPoint a { last.x + shift.x, last.y + shift.y };
                        line(a, CClipPoint { p.x + shift.x, p.y + shift.y }, colour);
                        // A line from a point to itself sets one dot. The dark dots at the start
                        // of both lines keep consecutive stitches apart to the eye.
                        line(last, last, shadow);
                        line(a, a, shadow);
                    }
                    last = p;
                }
                if (kind == UEPI::eLayerLooping && type == kTypeSpecialSquare) {
                    // Half the side is cut to whole pixels: a scale of 2 gives 7, a scale of 0.2
                    // gives 0 and the square shrinks to a point. The first corner is repeated to
                    // close the outline.
                    const auto half = static_cast<std::int64_t>(mScale * 3.5);
                    drawPolygon(mScreen, mClip,
                        { CClipPoint { p.x - half, p.y - half }, CClipPoint { p.x + half, p.y - half },
                            CClipPoint { p.x + half, p.y + half }, CClipPoint { p.x - half, p.y + half },
                            CClipPoint { p.x - half, p.y - half } },
                        PegColor(highlight, highlight, PegColor::noFill), 1);
                }
                // Needle points appear from a scale of 1 upwards, where stitches are far enough
                // apart to tell them from the lines. The centre decides, so a point just outside
                // the clip gets neither dot nor ring.
                if (mScale >= 1.0 && inside(p)) {
                    circle(p, kNeedleStitchRadius, colour, 0);
                    if (type == kTypeSpecialCircle)
                        circle(p, mScale * 40.0, colour, static_cast<int>(mScale * 40.0 - mScale * 15.0));
                }
            }
        }

        PegScreen& mScreen;
        PegRect mClip;
        // Refers to the caller's mapping, or to the one inside the cached drawing being filled.
        const CDesignViewMapping& mMapping;
        double mScale;
        bool mArtisticView;
        bool mTrueColour;
        std::int64_t mJoin = 1;
    };

    PegPoint topLeftOf(const PegThing& widget) { return PegPoint { widget.outerRect().left, widget.outerRect().top }; }

} // namespace

namespace DesignDrawing {

    // The sum of the three channels decides: 255 + 255 + 160 = 670 keeps its colour, 671 is
    // darkened. The channels are added as int, so the sum does not wrap at 255.
    std::uint32_t threadColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, bool trueColour)
    {
        std::uint32_t colour
            = (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) | blue;
        if (red + green + blue < 671 || trueColour)
            return colour;
        colour = adjusted(colour, -50);
        const std::uint32_t sum = ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF);
        return sum > 650 ? 0xD2D2E6 : colour;
    }

} // namespace DesignDrawing

// ---- cached drawings

CUICEbyCombinedDesign::CCachedDrawing::CCachedDrawing(const PegThing& widget, const CDesignViewMapping& mapping)
    : mBitmap(CBitmapCache::getShared().acquireBitmap(widget))
    , mMapping(mapping)
    , mBitmapMapping(mapping)
{
    // Moves the mapping's origin so that the widget's top-left corner falls on bitmap pixel (0,
    // 0). For a widget at (20, 20), a screen centre of 120 becomes 100. mMapping stays unshifted
    // for matches().
    const PegPoint corner = topLeftOf(widget);
    mBitmapMapping.screenCentreX -= corner.x;
    mBitmapMapping.screenCentreY -= corner.y;
    // Without a bitmap the object still exists but can never match; drawDesigns() then paints on
    // the screen instead.
    if (mBitmap == nullptr)
        return;
    // What is not drawn shows the widget beneath.
    for (int y = 0; y < mBitmap->height; ++y)
        std::fill_n(mBitmap->row32(y), mBitmap->width, CBitmapCache::kClearColour);
    mBitmap->flags |= PegBitmap::flagTransparent;
    mBitmap->transparentColor = CBitmapCache::kClearColour;
}

// Returns the bitmap to the shared cache, which is why copying is forbidden: two owners would
// return it twice.
CUICEbyCombinedDesign::CCachedDrawing::~CCachedDrawing() { CBitmapCache::getShared().releaseBitmap(mBitmap); }

// Compares size and mapping only. Selection, stop layer, grey mode, smoothing and thread colours
// are not part of the key.
bool CUICEbyCombinedDesign::CCachedDrawing::matches(const PegThing& widget, const CDesignViewMapping& mapping) const
{
    const PegRect& outer = widget.outerRect();
    return mBitmap != nullptr && mBitmap->width == outer.width() && mBitmap->height == outer.height()
        && mMapping.equals(mapping);
}

// The list owns its drawings. Changes to what the designs look like have to end up here, or the
// next cached call shows the old picture.
void CUICEbyCombinedDesign::clearCachedDrawings()
{
    for (CCachedDrawing* drawing : mCachedDrawings)
        delete drawing;
    mCachedDrawings.clear();
}

// ---- the document's picture

void CUICEbyCombinedDesign::CDrawer::drawDirect(PegThing* thing)
{
    auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
    if (widget == nullptr || mDocument == nullptr)
        return;
    UEPI::CBoundingBox box;
    mDocument->getDesignBoundingBox(mDocument->getSelectedDesign(), box);
    const PegRect& rect = widget->clientRect();
    CDesignViewMapping mapping;
    mapping.reset();
    // maxY is passed as the top and minY as the bottom because design y grows upwards while screen
    // y grows downwards.
    mapping.fitBox(box.minX, box.maxY, box.maxX, box.minY, rect.left, rect.top, rect.right, rect.bottom, true);
    mDocument->drawDesigns(widget, mapping, false, false, true);
}

void CUICEbyCombinedDesign::createDrawer()
{
    // A second call keeps the existing drawer and merely registers it again.
    if (mDrawer == nullptr)
        UIF::assignReference(mDrawer, new CDrawer(this));
    setDrawing(mDrawer);
}

void CUICEbyCombinedDesign::dropDrawer()
{
    // The registration goes first, so the document does not point at a drawer whose reference has
    // just been given up.
    setDrawing(nullptr);
    clearCachedDrawings();
    UIF::dropReference(mDrawer);
}

UIF::IUIFBitmapProvider* CUICEbyCombinedDesign::getBitmapProvider() { return mDrawer; }

// ---- drawing

void CUICEbyCombinedDesign::drawDesigns(
    UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, bool useCache, bool greyOnly, bool smooth)
{
    ZEL_ASSERT(widget != nullptr);
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr || mCombinedDesign.get() == nullptr)
        return;
    // Only shrinking views are cached. At 1:1 the two extents are equal and the layers are painted
    // directly.
    const bool cache = useCache && mapping.screenExtentX < mapping.designExtentX;
    CCachedDrawing* target = nullptr;
    if (cache) {
        for (CCachedDrawing* drawing : mCachedDrawings) {
            if (drawing->matches(*widget, mapping)) {
                screen->bitmap(topLeftOf(*widget), drawing->getBitmap());
                return;
            }
        }
        // Makes room before adding: with three kept drawings the oldest goes, so the list holds at
        // most three afterwards.
        while (mCachedDrawings.size() > 2) {
            delete mCachedDrawings.front();
            mCachedDrawings.erase(mCachedDrawings.begin());
        }
        target = new CCachedDrawing(*widget, mapping);
        // The entry stays in the list even without a bitmap and is removed in its turn; only the
        // local pointer is cleared to fall back to direct drawing.
        mCachedDrawings.push_back(target);
        if (target->getBitmap() == nullptr)
            target = nullptr;
    }
    PegRect clip = widget->clipRect();
    const CDesignViewMapping* drawMapping = &mapping;
    if (target != nullptr) {
        screen->beginDraw(widget, target->getBitmap());
        // The whole bitmap is painted, not just the part of the widget that needs drawing now,
        // because later calls copy it as a whole.
        clip = PegRect(0, 0, target->getBitmap()->width - 1, target->getBitmap()->height - 1);
        drawMapping = &target->getBitmapMapping();
    }
    CLayerPainter painter(*screen, clip, *drawMapping, *widget);
    const std::int32_t designs = getDesignCount();
    // Both are painted after the loop to lie on top of the grey rest. The layer is used after its
    // iterator is gone, so it must not depend on the iterator's life. At most one of the two is
    // set, since a design is not held in stop layer mode.
    UEPI::IStopLayer* heldLayer = nullptr;
    UEPI::IDesign* heldDesign = nullptr;
    // Counts through all designs without restarting, to match mCurrentStopLayer: with two designs
    // of one layer each, index 1 is the second design's layer.
    std::int32_t index = 0;
    for (std::int32_t d = 0; d < designs; ++d) {
        UEPI::IDesign* design = mCombinedDesign->getDesignAt(d);
        const bool holdDesign = !mStopLayerMode && mSelectedDesign >= 0 && designs > 1 && d == mSelectedDesign;
        if (holdDesign)
            heldDesign = design;
        forEachLayer(design, [&](UEPI::IStopLayer* layer) {
            if (mStopLayerMode) {
                if (index == mCurrentStopLayer)
                    heldLayer = layer;
                else
                    painter.paint(layer, false);
            } else if (mSelectedDesign < 0 || designs == 1) {
                // With nothing selected, or a single design, there is nothing to set apart and
                // everything gets its colour unless greyOnly is set.
                painter.paint(layer, !greyOnly);
            } else if (!holdDesign) {
                painter.paint(layer, false);
            }
            ++index;
        });
    }
    painter.paint(heldLayer, !greyOnly);
    forEachLayer(heldDesign, [&](UEPI::IStopLayer* layer) { painter.paint(layer, !greyOnly); });
    if (target != nullptr) {
        screen->endDraw();
        // Smoothing works on the finished bitmap, hence after endDraw(), and the result is what
        // the cache keeps. Direct drawing ignores the smooth flag.
        if (CUICEbySettings::get().artisticView && smooth) {
            UIF::CUIFBitmapDrawer smoother(target->getBitmap());
            smoother.smooth();
        }
        screen->bitmap(topLeftOf(*widget), target->getBitmap());
    }
}

// A negative index draws the whole combination, with the hoop outline first so that the stitches
// lie over it. Selection and stop layer mode play no part here, and nothing is cached.
void CUICEbyCombinedDesign::drawDesign(
    UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, std::int32_t designIndex)
{
    ZEL_ASSERT(widget != nullptr);
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr || mCombinedDesign.get() == nullptr)
        return;
    if (designIndex < 0 && mHoopModel != nullptr)
        mHoopModel->drawOutline(widget, mapping, CUICEbyModelHoop::eNormal);
    UEPI::IDesign* design = designIndex < 0 ? mCombinedDesign.get() : mCombinedDesign->getDesignAt(designIndex);
    CLayerPainter painter(*screen, widget->clipRect(), mapping, *widget);
    forEachLayer(design, [&](UEPI::IStopLayer* layer) { painter.paint(layer, true); });
}

// Ignores the artistic setting, unlike the other drawing methods: the painter is built with
// plainForm set.
void CUICEbyCombinedDesign::drawPlainLayers(
    UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, UEPI::IDesign* design, bool inColour)
{
    ZEL_ASSERT(widget != nullptr);
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr || design == nullptr)
        return;
    CLayerPainter painter(*screen, widget->clipRect(), mapping, *widget, true);
    forEachLayer(design, [&](UEPI::IStopLayer* layer) { painter.paint(layer, inColour); });
}

// Works on the design it is given and does not touch the document, so that design need not belong
// to it.
void CUICEbyCombinedDesign::CDrawer::drawStopLayers(
    UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, UEPI::IDesign* design)
{
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr || design == nullptr)
        return;
    CLayerPainter painter(*screen, widget->clipRect(), mapping, *widget);
    forEachLayer(design, [&](UEPI::IStopLayer* layer) { painter.paint(layer, true); });
}

} // namespace UICEby

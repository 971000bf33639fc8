/*
 * Draws the embroidery view into a widget and turns touches on it back into design changes. Both
 * directions start from setupMapping, which picks scale and position from the view kind and the
 * widget's style and tag, or takes the mapping of a named view that shows the widget. draw lays
 * hoop, designs, grid and markers over one another; moveBy, selectStitchAt and the border point
 * setters go from screen to design. Changes of the design, the hoop data and the grid mode arrive
 * as callbacks that call notifyListeners. References taken by create() and the setters are given
 * back in dropParts.
 */
#include "ui/uiceby/cuicebydrawer.h"

#include "embroidery/uepi/cboundingbox.h"
#include "embroidery/uepi/istoplayer.h"
#include "parameters/pari/paramids.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cview.h"
#include "ui/uiceby/iuicebyborderreference.h"
#include "ui/uiceby/uicebyclip.h"
#include "ui/uiceby/uicebytext.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UICEby {

namespace {

    constexpr std::uint32_t kBlack = 0x000000;
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kRed = 0xFF0000;
    // Design units a hoop-clipped box may reach beyond the hoop.
    constexpr std::int32_t kHoopOverhang = 200;
    constexpr std::int64_t kMarkerArm = 12;
    // How far below the hoop's far edge the first repeat starts.
    constexpr std::int32_t kRepeatStartGap = 35;

    // Without a screen 480 is assumed, which picks the larger scales in setupMapping, as that
    // counts as more than 320.
    int screenHeight()
    {
        PegScreen* screen = PegThing::screen();
        return screen != nullptr ? screen->height() : 480;
    }

    int screenWidth()
    {
        PegScreen* screen = PegThing::screen();
        return screen != nullptr ? screen->width() : 800;
    }

    // designToScreen changes its arguments in place, so x and y are taken by value and the
    // caller's design point stays as it was.
    CClipPoint toScreen(const CDesignViewMapping& mapping, std::int32_t x, std::int32_t y)
    {
        mapping.designToScreen(x, y);
        return CClipPoint { x, y };
    }

    // a and b are opposite corners; the first point is repeated at the end to close the outline.
    void frame(PegScreen& screen, const PegRect& clip, const CClipPoint& a, const CClipPoint& b, std::uint32_t colour,
        int width)
    {
        drawPolygon(screen, clip, { a, CClipPoint { b.x, a.y }, b, CClipPoint { a.x, b.y }, a },
            PegColor(colour, colour, PegColor::noFill), width);
    }

    // Adds the drawer's own reference to a new part; dropParts gives it back.
    template <class T> T* held(T* object)
    {
        object->addRef();
        return object;
    }

} // namespace

CUICEbyDrawer::CUICEbyDrawer()
{
    // Without this the change of the grid mode would not be reported to onMessage, and the grid
    // would stay as last drawn.
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(PARI::EBY_GRID_MODE, true);
}

CUICEbyDrawer::~CUICEbyDrawer()
{
    // The listeners are taken off first, so neither document nor hoop model can call a drawer that
    // is going. The views go next, while the drawer they were given is still whole.
    dropParts();
    mViews.clear();
}

UIF::IUIFBitmapProvider* CUICEbyDrawer::getBitmapProvider() { return mWidgetDrawer; }

bool CUICEbyDrawer::create()
{
    // The drawer holds one reference to itself between create() and terminate(); the flag keeps a
    // repeated create() from adding a second one that nobody would release.
    if (!mReferenced) {
        addRef();
        mReferenced = true;
    }
    if (mWidgetDrawer == nullptr) {
        mWidgetDrawer = held(new CDrawer(this));
        mModelZoom = held(new CModelZoom(this));
        mModelGrid = held(new CModelGrid(this));
        mModelPan = held(new CModelPan(this));
        // This model and the next are built with mDocument as it stands at this call; setDocument
        // does not rebuild them.
        mModelBoundingBox = held(new CModelBoundingBox(this, mDocument));
        mModelSelectionPoints = held(new CModelSelectionPoints(mDocument, this));
        mBorderStartAction = held(new CActionSelectBorderRefStartPoint(this));
        mBorderEndAction = held(new CActionSelectBorderRefEndPoint(this));
    }
    mPanOffsetX = 0;
    mPanOffsetY = 0;
    return IUIThing::create();
}

// Runs from terminate() and again from the destructor, so it must cope with parts that are already
// gone. Each listener is taken off before its reference is dropped, since the object may end with
// that reference.
void CUICEbyDrawer::dropParts()
{
    if (mDocument != nullptr) {
        mDocument->removeDocumentListener(this);
        UIF::dropReference(mDocument);
    }
    if (mHoopModel != nullptr) {
        mHoopModel->unregisterHoopCB(this);
        UIF::dropReference(mHoopModel);
    }
    UIF::dropReference(mWidgetDrawer);
    UIF::dropReference(mModelZoom);
    UIF::dropReference(mModelGrid);
    UIF::dropReference(mModelPan);
    UIF::dropReference(mModelBoundingBox);
    UIF::dropReference(mModelSelectionPoints);
    UIF::dropReference(mBorderStartAction);
    UIF::dropReference(mBorderEndAction);
}

void CUICEbyDrawer::terminate()
{
    dropParts();
    IUIThing::terminate();
    // Last, because release() may delete the drawer: the flag is cleared before it, and no member
    // may be touched after it.
    if (mReferenced) {
        mReferenced = false;
        release();
    }
}

void CUICEbyDrawer::setDocument(CUICEbyCombinedDesign* document)
{
    // Setting the same document again must not register the drawer as a listener twice.
    if (document == mDocument)
        return;
    if (mDocument != nullptr)
        mDocument->removeDocumentListener(this);
    UIF::assignReference(mDocument, document);
    // The document also serves as the border reference, so the start and end points drawn are
    // those of the document shown.
    mBorderReference = mDocument;
    if (mDocument != nullptr)
        mDocument->addDocumentListener(this);
}

void CUICEbyDrawer::setHoopModel(CUICEbyModelHoop* hoopModel)
{
    if (hoopModel == mHoopModel)
        return;
    if (mHoopModel != nullptr)
        mHoopModel->unregisterHoopCB(this);
    UIF::assignReference(mHoopModel, hoopModel);
    if (mHoopModel != nullptr)
        mHoopModel->registerHoopCB(this);
}

void CUICEbyDrawer::setViewKind(std::int32_t kind)
{
    if (kind == mViewKind)
        return;
    mViewKind = kind;
    mPanOffsetX = 0;
    mPanOffsetY = 0;
    // Zooming in starts at the present hoop position with no pan offset; later moves in that view
    // change the offsets and not this centre.
    if (kind == kZoomedView && mHoopModel != nullptr)
        mHoopModel->getHoopPosition(mViewCentreX, mViewCentreY);
    for (UIF::CUIFModel* model :
        std::initializer_list<UIF::CUIFModel*> { mModelZoom, mModelPan, mModelBoundingBox, mModelSelectionPoints }) {
        // The models are null until create() has run, but the kind may be set before that.
        if (model != nullptr)
            model->notifyListeners();
    }
    notifyListeners();
}

void CUICEbyDrawer::setPanActive(bool active)
{
    if (active == mPanActive)
        return;
    mPanActive = active;
    if (mModelPan != nullptr)
        mModelPan->notifyListeners();
}

// A missing or non-numeric parameter counts as 0, which draws neither grid nor cross hair.
std::int32_t CUICEbyDrawer::getGridMode() const
{
    const PARI::CParameterPtr valueParameter = PARI::getParameter(PARI::EBY_GRID_MODE);
    const PARI::CVariant* value = UICI::ParamReads::value(valueParameter);
    return UICI::ParamReads::isNumeric(value) ? EbyText::saturatingTrunc(value->getFloat()) : 0;
}

// Nothing is redrawn here; that follows when the changed parameter comes back through onMessage.
void CUICEbyDrawer::setGridMode(std::int32_t mode) { sendInt(PARI::EBY_GRID_MODE, mode); }

// Without a border reference the point is 0,0 and the answer false, so callers can tell this from
// a real point at the origin.
bool CUICEbyDrawer::referencePoint(bool start, std::int32_t& x, std::int32_t& y) const
{
    x = 0;
    y = 0;
    if (mBorderReference == nullptr)
        return false;
    if (start)
        mBorderReference->getBorderRefStartPoint(x, y);
    else
        mBorderReference->getBorderRefEndPoint(x, y);
    return true;
}

// Keeps a design far outside the hoop from shrinking the view. The hoop spans 0 to w and 0 to h:
// with w = 1000, a box from -500 to 1500 is cut to -200 to 1200. A box within these limits is left
// alone, and without a selected hoop nothing is cut.
void CUICEbyDrawer::clipBoxToHoop(UEPI::CBoundingBox& box) const
{
    if (mHoopModel == nullptr || !mHoopModel->isHoopSelected())
        return;
    std::int32_t w = 0;
    std::int32_t h = 0;
    mHoopModel->getHoopSize(w, h);
    box.maxX = std::min(box.maxX, w + kHoopOverhang);
    box.minX = std::max(box.minX, -kHoopOverhang);
    box.maxY = std::min(box.maxY, h + kHoopOverhang);
    box.minY = std::max(box.minY, -kHoopOverhang);
}

// Fills the mapping between design units and the widget's pixels. False means there is nothing
// sensible to show, such as a hoop view without a selected hoop or an empty design; the callers
// then neither draw nor change anything, even though the mapping may already be filled.
bool CUICEbyDrawer::setupMapping(UIF::CUIFWidget* widget, CDesignViewMapping& mapping)
{
    ZEL_ASSERT(widget != nullptr && mDocument != nullptr);
    if (widget == nullptr || mDocument == nullptr)
        return false;
    // The first view that shows this widget decides alone; view kind, tag and margins below then
    // count for nothing.
    for (const auto& [name, view] : mViews) {
        if (view->copyMappingIfShown(widget, mapping))
            return true;
    }
    const bool notFitting = !mMoving && !mDocument->fitsIntoHoop();
    const std::uint16_t style = widget->getStyle();
    const PegRect& rect = widget->clientRect();
    // Margins in pixels around the fitted box. A start reference keeps 30 free below and an end
    // reference 30 above, as the marker's arms reach 12 pixels beyond their point. With the repeat
    // preview the start reference leaves the upper quarter free instead: a rect 200 high gets top
    // = 50 and bottom = 5.
    std::int32_t horizontal = (style & kDrawSelectionFrame) != 0 ? 10 : notFitting ? 5 : 2;
    std::int32_t top = horizontal;
    std::int32_t bottom = horizontal;
    const bool repeat = (style & kDrawRepeatPreview) != 0;
    if ((style & kDrawStartReference) != 0) {
        bottom = repeat ? 5 : 30;
        top = repeat ? rect.height() / 4 : 1;
    }
    if ((style & kDrawEndReference) != 0 && !repeat) {
        top = 30;
        bottom = 1;
    }
    const float tag = widget->getTag();
    std::int32_t kind = mViewKind;
    // A positive tag replaces the drawer's view kind for this widget alone: 3.0 gives kind 3, and
    // 9.0 is refused by the range check below. A tag of 0 means no replacement, so it cannot ask
    // for kind 0. The tag -1 keeps the kind and only widens the margins of kind 1.
    if (tag > 0.0F)
        kind = EbyText::saturatingTrunc(tag);
    else if (tag == -1.0F && mViewKind == 1) {
        horizontal = 42;
        top = 10;
        bottom = 10;
    }
    if (kind < 0 || kind > 8)
        return false;
    const std::int32_t centreX = (rect.left + rect.right) / 2;
    const std::int32_t centreY = (rect.top + rect.bottom) / 2;
    switch (kind) {
    // Fits the whole hoop. The design's y grows upwards and the screen's downwards, hence h goes
    // with the top of the rect and 0 with its bottom.
    case 0:
    case 7:
    case 8: {
        if (mHoopModel == nullptr || !mHoopModel->isHoopSelected())
            return false;
        std::int32_t w = 0;
        std::int32_t h = 0;
        mHoopModel->getHoopSize(w, h);
        if (kind == 7)
            mapping.fitBoxRotated(0, h, w, 0, rect.left + horizontal, rect.top + top, rect.right - horizontal,
                rect.bottom - bottom, true);
        else
            mapping.fitBox(0, h, w, 0, rect.left + horizontal, rect.top + top, rect.right - horizontal,
                rect.bottom - bottom, true);
        return true;
    }
    case 1:
    case 2:
    case 5: {
        // top is 0 when the quarter taken for the repeat preview comes from a rect less than 4
        // pixels high.
        if (top == 0)
            top = 10;
        if (bottom == 0)
            bottom = 10;
        UEPI::CBoundingBox box;
        if (kind == 1) {
            mDocument->getDesignBoundingBox(nullptr, box);
        } else if (kind == 5) {
            mDocument->getDesignBoundingBox(mDocument->getSelectedDesign(), box);
        } else if (UEPI::IStopLayer* layer = mDocument->getStopLayer(mDocument->getCurrentStopLayerIndex())) {
            layer->getBoundingBox(box, true);
        }
        // Asked before the box is changed, as growing or clipping it could alter the answer.
        const bool empty = box.isEmpty();
        if (repeat && kind != 2) {
            // Makes room for the neighbouring repeats: a height of 400 adds 200 above and 200
            // below. This box is not clipped to the hoop, because the repeats may well reach
            // beyond it.
            const std::int32_t half = box.getHeight() / 2;
            box.maxY += half;
            box.minY -= half;
        } else {
            clipBoxToHoop(box);
        }
        mapping.fitBox(box.minX, box.maxY, box.maxX, box.minY, rect.left + horizontal, rect.top + top,
            rect.right - horizontal, rect.bottom - bottom, true);
        return !empty;
    }
    case 3:
    case 4:
    case 6: {
        // These kinds have a fixed scale of numerator pixels to denominator design units, whatever
        // the design's size. Kind 3 shows 10 pixels for 3 units in a rect wider than 250, and kind
        // 6 shows 1 pixel for 2 units on a screen higher than 320.
        std::int32_t numerator = 1;
        std::int32_t denominator = 1;
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool placed = false;
        if (kind == 3) {
            numerator = rect.width() > 250 ? 10 : 4;
            denominator = 3;
        } else if (kind == 4) {
            denominator = screenHeight() > 320 ? 1 : 3;
            if ((style & kDrawStartReference) != 0)
                placed = referencePoint(true, x, y);
            else if ((style & kDrawEndReference) != 0)
                placed = referencePoint(false, x, y);
        } else {
            denominator = screenHeight() > 320 ? 2 : 4;
            x = mViewCentreX;
            y = mViewCentreY;
            placed = true;
        }
        // The centre is looked for in order: the reference point or view centre from above, then
        // the hoop position, then the middle of the selected design.
        if (!placed && mHoopModel != nullptr) {
            mHoopModel->getHoopPosition(x, y);
            placed = true;
        }
        if (!placed) {
            UEPI::CBoundingBox box;
            mDocument->getDesignBoundingBox(mDocument->getSelectedDesign(), box);
            x = box.getCenterX();
            y = box.getCenterY();
        }
        mapping.screenExtentX = mapping.screenExtentY = numerator;
        mapping.designExtentX = mapping.designExtentY = denominator;
        mapping.designCentreX = x;
        mapping.designCentreY = y;
        // Only the zoomed view is shifted by the pan offsets; they are in pixels, so they go to
        // the screen centre and not to the design centre.
        mapping.screenCentreX = centreX + (kind == kZoomedView ? mPanOffsetX : 0);
        mapping.screenCentreY = centreY + (kind == kZoomedView ? mPanOffsetY : 0);
        return true;
    }
    default:
        return false;
    }
}

void CUICEbyDrawer::drawReferenceMarker(
    UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, std::int32_t designX, std::int32_t designY)
{
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr)
        return;
    const PegRect& clip = widget->clipRect();
    const CClipPoint p = toScreen(mapping, designX, designY);
    const PegColor white(kWhite, kWhite, PegColor::noFill);
    const PegColor black(kBlack, kBlack, PegColor::noFill);
    // The white lines lie one pixel to either side of the black ones drawn after them, so the
    // cross stands out on dark and light threads alike.
    for (const std::int64_t d : { -1, 1 }) {
        drawLine(*screen, clip, p.x + d, p.y - kMarkerArm, p.x + d, p.y + kMarkerArm, white, 1);
        drawLine(*screen, clip, p.x - kMarkerArm, p.y + d, p.x + kMarkerArm, p.y + d, white, 1);
    }
    drawLine(*screen, clip, p.x, p.y - kMarkerArm, p.x, p.y + kMarkerArm, black, 1);
    drawLine(*screen, clip, p.x - kMarkerArm, p.y, p.x + kMarkerArm, p.y, black, 1);
    // Keeps the circle of a point far off the screen within a small coordinate range: p.x = 40000
    // puts both its sides at 32000, which is still off the screen.
    const auto c16 = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -32000, 32000)); };
    drawEllipse(*screen, clip,
        PegRect(c16(p.x - kMarkerArm), c16(p.y - kMarkerArm), c16(p.x + kMarkerArm), c16(p.y + kMarkerArm)), black, 2);
}

// Paints from back to front, so the order of the steps decides what covers what. The hoop comes
// twice: its background under the designs and its outline, with the state of the fit, over them.
void CUICEbyDrawer::draw(UIF::CUIFWidget* widget)
{
    ZEL_ASSERT(widget != nullptr && mDocument != nullptr);
    if (widget == nullptr || mDocument == nullptr)
        return;
    // While a move runs the fit is not checked and the hoop is drawn as if the design were inside;
    // setupMapping leaves the fit out in the same way. The release of the pointer ends this.
    const std::int32_t hoopState
        = mMoving || mDocument->fitsIntoHoop() ? CUICEbyModelHoop::eDesignInside : CUICEbyModelHoop::eDesignOutside;
    CDesignViewMapping mapping;
    mapping.reset();
    if (!setupMapping(widget, mapping))
        return;
    const std::uint16_t style = widget->getStyle();
    const auto has = [style](std::uint16_t flag) { return (style & flag) != 0; };
    if (mHoopModel != nullptr && has(kDrawHoop))
        mHoopModel->drawOutline(widget, mapping, CUICEbyModelHoop::eBackground);
    const bool cache = has(kDrawCached) && !mMoving;
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t endX = 0;
    std::int32_t endY = 0;
    // The repeat preview needs both points; without them the design is drawn once, as in any other
    // view.
    const bool references = referencePoint(true, startX, startY) && referencePoint(false, endX, endY);
    if (!has(kDrawRepeatPreview) || !references) {
        mDocument->drawDesigns(widget, mapping, cache, false, true);
    } else if (has(kDrawStartReference) && mHoopModel != nullptr) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        mHoopModel->getHoopSize(w, h);
        // The whole view moves, so that the layers drawn after the designs
        // (hoop, grid, markers) stay in place on them.
        const CClipPoint edge = toScreen(mapping, 0, h);
        // Puts the design's start point 35 pixels below the hoop's far edge: an edge at y = 60
        // gives 95. Only y changes, x keeps its place. The sum is limited because an edge near the
        // end of the 32-bit range would overflow.
        mapping.screenCentreY = static_cast<std::int32_t>(std::clamp<std::int64_t>(edge.y + kRepeatStartGap,
            std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        mapping.designCentreY = startY;
        mDocument->drawDesigns(widget, mapping, cache, false, true);
    } else {
        // The following repeat starts where this one ends, the preceding
        // one ends where this one starts.
        const CClipPoint endOnScreen = toScreen(mapping, endX, endY);
        // Same scale, other anchor: the start point of the copy is pinned to where this repeat's
        // end lies. With the start at screen y 100 and the end at 300, the copy runs from 300 to
        // 500. It is drawn first, so the current repeat covers it at the joint.
        CDesignViewMapping next = mapping;
        next.designCentreX = startX;
        next.designCentreY = startY;
        // toScreen computes in 32-bit values, so the casts back lose nothing.
        next.screenCentreX = static_cast<std::int32_t>(endOnScreen.x);
        next.screenCentreY = static_cast<std::int32_t>(endOnScreen.y);
        mDocument->drawDesigns(widget, next, cache, true, true);
        mDocument->drawDesigns(widget, mapping, cache, false, true);
        // With the end reference only the joint to the following repeat is shown; otherwise the
        // preceding one is added last, over the current repeat.
        if (!has(kDrawEndReference)) {
            const CClipPoint startOnScreen = toScreen(mapping, startX, startY);
            CDesignViewMapping previous = mapping;
            previous.designCentreX = endX;
            previous.designCentreY = endY;
            previous.screenCentreX = static_cast<std::int32_t>(startOnScreen.x);
            previous.screenCentreY = static_cast<std::int32_t>(startOnScreen.y);
            mDocument->drawDesigns(widget, previous, cache, false, true);
        }
    }
    if (mHoopModel != nullptr) {
        if (has(kDrawHoop))
            mHoopModel->drawOutline(widget, mapping, hoopState);
        if (!has(kDrawNoGrid)) {
            const std::int32_t grid = getGridMode();
            // Mode 2 draws the grid and the cross hair, mode 1 the cross hair alone, and other
            // modes nothing.
            if (grid == 2)
                mHoopModel->drawGrid(widget, mapping);
            if (grid == 1 || grid == 2)
                mHoopModel->drawCrossHair(widget, mapping);
        }
    }
    if (has(kDrawPositioningOverlay)) {
        if (CDesignTransformationShare* share = mDocument->findShareOf(mDocument->getSelectedDesign()))
            share->draw(widget, this);
    }
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr)
        return;
    const PegRect& clip = widget->clipRect();
    // The mapping is the one the designs were drawn with, so after the shift for the repeat
    // preview the frame still fits the design.
    if (has(kDrawSelectionFrame)) {
        UEPI::CBoundingBox box;
        mDocument->getDesignBoundingBox(mDocument->getSelectedDesign(), box);
        frame(*screen, clip, toScreen(mapping, box.minX, box.maxY), toScreen(mapping, box.maxX, box.minY), kBlack, 1);
    }
    if (mHoopModel != nullptr && has(kDrawHoopPosition) && !mDocument->isEmpty())
        mHoopModel->drawHoopPositionMarker(widget, mapping);
    if (has(kDrawStartReference) && references)
        drawReferenceMarker(widget, mapping, startX, startY);
    if (has(kDrawEndReference) && references) {
        // A line down the whole widget at the start's x lets the sideways offset of the end be
        // seen; with equal x there is no offset to show.
        if (!has(kDrawRepeatPreview) && startX != endX) {
            const CClipPoint start = toScreen(mapping, startX, startY);
            const PegRect& outer = widget->outerRect();
            drawLine(
                *screen, clip, start.x, outer.bottom, start.x, outer.top, PegColor(kRed, kRed, PegColor::noFill), 2);
        }
        drawReferenceMarker(widget, mapping, endX, endY);
    }
    if (has(kDrawVisibleArea)) {
        // The area is static in CView, so it is not tied to this drawer or widget.
        const UEPI::CBoundingBox& area = CView::visibleArea();
        if (!area.isEmpty())
            frame(*screen, clip, toScreen(mapping, area.minX, area.maxY), toScreen(mapping, area.maxX, area.minY), kRed,
                2);
    }
}

// Moves the picture in a pan view and the selected design in the others; dx and dy are in pixels.
void CUICEbyDrawer::moveBy(UIF::CUIFWidget* widget, std::int32_t dx, std::int32_t dy)
{
    // Stays set until the pointer is released; meanwhile draw goes without the cache and the check
    // of the fit.
    mMoving = true;
    if (mDocument != nullptr)
        mDocument->setArtisticView(false);
    if (isPanView()) {
        // Adds in 64 bits and limits before narrowing to 16 bits, so a huge delta stops at the
        // limit and does not wrap round.
        const auto clamped = [](std::int32_t value, std::int32_t delta) {
            return static_cast<std::int16_t>(
                std::clamp<std::int64_t>(static_cast<std::int64_t>(value) + delta, -kMaxPanOffset, kMaxPanOffset));
        };
        mPanOffsetX = clamped(mPanOffsetX, dx);
        mPanOffsetY = clamped(mPanOffsetY, dy);
        notifyListeners();
        return;
    }
    CDesignViewMapping mapping;
    mapping.reset();
    if (mDocument == nullptr || widget == nullptr || !setupMapping(widget, mapping))
        return;
    // Both the origin and the delta are mapped and then subtracted, which cancels the view's
    // centre and leaves a pure distance. At 1 pixel for 2 units, dx = 10 becomes 20 units. A move
    // too small to reach another design unit changes nothing.
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = dx;
    std::int32_t y1 = dy;
    mapping.screenToDesign(x0, y0);
    mapping.screenToDesign(x1, y1);
    if (x0 == x1 && y0 == y1)
        return;
    mDocument->transformSelectedDesign(4, static_cast<float>(static_cast<std::int64_t>(x1) - x0),
        static_cast<float>(static_cast<std::int64_t>(y1) - y0), true);
}

// The position comes in screen pixels and is stored in design units. Where setupMapping refuses,
// as for an empty design, the point stays as it was.
void CUICEbyDrawer::setBorderRefStartPointAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y)
{
    CDesignViewMapping mapping;
    mapping.reset();
    if (mDocument == nullptr || mBorderReference == nullptr || widget == nullptr || !setupMapping(widget, mapping))
        return;
    mapping.screenToDesign(x, y);
    mBorderReference->setBorderRefStartPoint(x, y, false);
}

void CUICEbyDrawer::setBorderRefEndPointAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y)
{
    CDesignViewMapping mapping;
    mapping.reset();
    if (mDocument == nullptr || mBorderReference == nullptr || widget == nullptr || !setupMapping(widget, mapping))
        return;
    mapping.screenToDesign(x, y);
    mBorderReference->setBorderRefEndPoint(x, y, false);
}

void CUICEbyDrawer::selectStitchAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y)
{
    CDesignViewMapping mapping;
    mapping.reset();
    if (mDocument == nullptr || widget == nullptr || !setupMapping(widget, mapping))
        return;
    // Switched off before the search; the release of the pointer switches it on again.
    mDocument->setArtisticView(false);
    mapping.screenToDesign(x, y);
    // Whole design units, as all the view's arithmetic.
    const std::int64_t factor = screenWidth() > 500 ? 20 : 12;
    // Turns a finger-sized reach from pixels into design units, so it feels the same at each
    // scale. With 2 units to 1 pixel on a screen 800 wide, 2 * 20 / 1 gives 40 units. The maximum
    // with 1 prevents a division by zero.
    const std::int64_t radius = std::int64_t { mapping.designExtentX } * factor / std::max(1, mapping.screenExtentX);
    mDocument->selectStitchNear(x, y, static_cast<double>(radius));
}

void CUICEbyDrawer::setHoopPosInMiddleOfDesign(bool on)
{
    if (mDocument == nullptr || on == mDocument->isHoopPosMode())
        return;
    mDocument->setHoopPosMode(on);
}

// Creates the view at its first use. Views stay until the drawer's destructor, even across
// terminate(), so the reference returned remains good. The name must not be null; the public
// getters check that first.
CView& CUICEbyDrawer::viewNamed(const char* name)
{
    auto found = mViews.find(name);
    if (found == mViews.end())
        found = mViews.emplace(name, std::make_unique<CView>(name, this)).first;
    return *found->second;
}

// Unlike viewNamed this never creates a view, and an unknown name gives null.
CView* CUICEbyDrawer::findView(const std::string& name) const
{
    const auto found = mViews.find(name);
    return found != mViews.end() ? found->second.get() : nullptr;
}

// Asking for an action by name also creates the view if there is none yet; a null name gives null.
// The four getters below work in the same way.
UIF::IUIFActionCB* CUICEbyDrawer::getActionExitView(const char* name)
{
    return name != nullptr ? viewNamed(name).createActionExitView() : nullptr;
}

UIF::IUIFActionGestureCB* CUICEbyDrawer::getActionGesture(const char* name)
{
    return name != nullptr ? viewNamed(name).createActionGesture() : nullptr;
}

UIF::IUIFActionCB* CUICEbyDrawer::getActionInitView(const char* name)
{
    return name != nullptr ? viewNamed(name).createActionInitView() : nullptr;
}

UIF::IUIFActionPosCB* CUICEbyDrawer::getActionMoveOrPan(const char* name)
{
    return name != nullptr ? viewNamed(name).createActionMoveOrPan() : nullptr;
}

UIF::IUIFActionPosCB* CUICEbyDrawer::getActionPan(const char* name)
{
    return name != nullptr ? viewNamed(name).createActionPan() : nullptr;
}

UIF::CUIFValueModel* CUICEbyDrawer::getModelIsPanning(const char* name)
{
    if (name == nullptr)
        return mModelZoom;
    return viewNamed(name).getModelIsPanning();
}

UIF::CUIFValueModel* CUICEbyDrawer::getModelZoomIn(const char* name)
{
    if (name == nullptr)
        return mModelZoom;
    return viewNamed(name).getModelZoomIn();
}

// Each call makes a new action that the drawer does not keep, unlike the border actions made in
// create().
CActionMoveDesign* CUICEbyDrawer::createActionMoveDesign() { return new CActionMoveDesign(this); }

CActionSelectHoopPosInMiddleOfDesign* CUICEbyDrawer::createActionSelectHoopPosInMiddleOfDesign(bool arg)
{
    return new CActionSelectHoopPosInMiddleOfDesign(this, arg);
}

CActionSelectStitch* CUICEbyDrawer::createActionSelectStitch() { return new CActionSelectStitch(this); }

void CUICEbyDrawer::onDesignChanged(bool /*restartRedraw*/, int /*reason*/) { notifyListeners(); }

void CUICEbyDrawer::onHoopDataChanged()
{
    // A view is set up anew only while it has a widget.
    for (const auto& [name, view] : mViews) {
        if (UIF::CUIFWidget* widget = view->getWidget())
            view->initView(widget);
    }
    // Must come before the listeners are told, because their redraw asks whether the design fits
    // the hoop.
    if (mDocument != nullptr)
        mDocument->forgetInsideHoop();
    notifyListeners();
}

void CUICEbyDrawer::onHoopPositionChanged()
{
    // A centre of 0,0 stands for not yet set. Once it is filled, further hoop moves leave the
    // zoomed view where it is.
    if (mViewCentreX == 0 && mViewCentreY == 0 && mHoopModel != nullptr)
        mHoopModel->getHoopPosition(mViewCentreX, mViewCentreY);
    notifyListeners();
}

// Going back to 0,0 lets the next onHoopPositionChanged take the centre from the newly selected
// hoop.
void CUICEbyDrawer::onSelectedHoopChanged()
{
    mViewCentreX = 0;
    mViewCentreY = 0;
    mPanOffsetX = 0;
    mPanOffsetY = 0;
}

void CUICEbyDrawer::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    // Changes of other parameters must not cause a redraw.
    if (parameter.isNull() || parameter->getId() != PARI::EBY_GRID_MODE)
        return;
    notifyListeners();
    if (mModelGrid != nullptr)
        mModelGrid->notifyListeners();
}

void CUICEbyDrawer::onMessage(const PDCI::CMsgPDCPointingStateChanged& message)
{
    if (message.mAction != PDCI::CMsgPDCPointingStateChanged::eReleased)
        return;
    // Each release ends the move, whether or not one was running; the next draw may use the cache
    // again and checks the fit.
    mMoving = false;
    if (mDocument != nullptr)
        mDocument->setArtisticView(true);
}

} // namespace UICEby

/*
 * Maps a design onto a widget with zoom and pan, and turns pointer, gesture and model input into
 * changes of that mapping or of the selected design. initView comes first: it has the drawer work
 * out the fit, derives the scale limits and remembers the widget; before it and after exitView,
 * copyMappingIfShown refuses. setZoom, panBy and onGesture then change mMapping, going back to
 * mFitMapping where the old position should not count, and ask the drawer to redraw. The later
 * models and actions work on the drawer instead of on a view.
 */
#include "ui/uiceby/cview.h"

#include "parameters/pari/paramids.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UICEby {

namespace {

    // Casting a double outside the int32 range is undefined, so such values stop at the limits.
    // The first test is negated so that NaN is caught too and gives the minimum, which atLeastOne
    // then raises to 1.
    std::int32_t saturated(double value)
    {
        if (!(value > static_cast<double>(std::numeric_limits<std::int32_t>::min())))
            return std::numeric_limits<std::int32_t>::min();
        if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(value);
    }

    // Truncated, past the float noise of a scale taken back from its
    // extents (the fit's 0.196 x 1000 gives 196, not 195).
    std::int32_t atLeastOne(double value) { return std::max(1, saturated(value + std::fabs(value) * 1e-6)); }

    // Without a screen the width counts as 800, which is above 500 and so makes initView choose
    // the larger scale limit.
    int screenWidth()
    {
        PegScreen* screen = PegThing::screen();
        return screen != nullptr ? screen->width() : 800;
    }

    // A clamped sum: the view's centre never wraps.
    std::int32_t added(std::int32_t value, std::int64_t delta)
    {
        // The sum is formed in 64 bits and clamped before the cast: 2147483647 plus 10 stays
        // 2147483647.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(value) + delta,
            std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }

} // namespace

// ---- the view

CView::CView(const std::string& name, CUICEbyDrawer* drawer)
    : mName(name)
    , mDrawer(drawer)
{
    mFitMapping.reset();
    mMapping.reset();
}

CView::~CView()
{
    // Gives back the references taken when the getters made the models.
    UIF::dropReference(mIsPanningModel);
    UIF::dropReference(mZoomInModel);
}

UEPI::CBoundingBox& CView::visibleArea()
{
    // One box for the whole process, made on the first call: the views overwrite each other's
    // area.
    static UEPI::CBoundingBox box;
    return box;
}

double CView::currentScale() const
{
    // The divisor is held to at least 1 so that an empty design extent cannot divide by zero. A
    // screen extent of 500 over a design extent of 1000 gives 0.5.
    return static_cast<double>(mMapping.screenExtentX) / std::max(1, mMapping.designExtentX);
}

CView::CModelIsPanning* CView::getModelIsPanning()
{
    // Made on first request. The view keeps a reference, so later calls return the same model with
    // its listeners.
    if (mIsPanningModel == nullptr)
        UIF::assignReference(mIsPanningModel, new CModelIsPanning(this));
    return mIsPanningModel;
}

CView::CModelZoomIn* CView::getModelZoomIn()
{
    if (mZoomInModel == nullptr)
        UIF::assignReference(mZoomInModel, new CModelZoomIn(this));
    return mZoomInModel;
}

void CView::notifyModels()
{
    // A model nobody has asked for yet has no listeners to tell.
    if (mZoomInModel != nullptr)
        mZoomInModel->notifyListeners();
    if (mIsPanningModel != nullptr)
        mIsPanningModel->notifyListeners();
}

void CView::initView(UIF::CUIFWidget* widget)
{
    CUICEbyModelHoop* hoop = mDrawer->getHoopModel();
    // Without a selected hoop there is nothing to derive limits from, so the view keeps its
    // earlier state, widget included.
    if (hoop == nullptr || !hoop->isHoopSelected() || widget == nullptr)
        return;
    // While the widget is null, copyMappingIfShown hands out no mapping, so the old zoom cannot be
    // taken for the fit being worked out.
    mWidget = nullptr;
    mFitMapping.reset();
    mDrawer->setupMapping(widget, mFitMapping);
    mFitScale = static_cast<float>(mFitMapping.screenExtentX) / static_cast<float>(std::max(1, mFitMapping.designExtentX));
    mMapping = mFitMapping;
    // The upper limit depends on the screen, not the widget: 3 pixels per design unit above 500
    // pixels of width, 4/3 otherwise.
    mMaxScale = screenWidth() > 500 ? 3.0F : 4.0F / 3.0F;
    std::int32_t w = 0;
    std::int32_t h = 0;
    hoop->getHoopSize(w, h);
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = w;
    std::int32_t y1 = h;
    // Projects two opposite hoop corners with the fit mapping. The differences are taken as
    // absolute values because the design's y axis runs against the screen's.
    mMapping.designToScreen(x0, y0);
    mMapping.designToScreen(x1, y1);
    const double sx = std::fabs(static_cast<double>(x1) - x0);
    const double sy = std::fabs(static_cast<double>(y1) - y0);
    const PegRect& client = widget->clientRect();
    const double width = client.width();
    const double height = client.height();
    // The axis on which the hoop takes the larger share of the widget decides the lower limit, the
    // scale at which the hoop just fills it. With a 400 by 300 client, a hoop of 800 by 300 pixels
    // and a fit scale of 0.5, x decides and the limit is 400 * 0.5 / 800 = 0.25.
    const bool alongX = sx / width > sy / height;
    const double pixels = alongX ? width : height;
    const double span = alongX ? sx : sy;
    // A hoop without size keeps the view at its fit.
    mMinScale = span > 0.0 ? static_cast<float>(pixels * mFitScale / span) : mFitScale;
    // A hoop smaller than the widget would give a limit above the fit; the fit must stay
    // reachable, so it becomes the lower end.
    if (mMinScale > mFitScale)
        mMinScale = mFitScale;
    // Keeps the range positive when even the lower limit exceeds the screen's upper one.
    if (mMinScale > mMaxScale)
        mMaxScale = mMinScale + 1.0F;
    mWidget = widget;
    const float range = mMaxScale - mMinScale;
    // The factor 4 undoes the quarter that setZoom applies up to 0.8. With limits 0.25 and 3 and a
    // fit of 0.5 this gives about 0.364, and setZoom would turn that back into 0.5.
    mZoom = range > 0.0F ? (mFitScale - mMinScale) / range * 4.0F : 0.0F;
    if (mZoomInModel != nullptr)
        mZoomInModel->notifyListeners();
}

void CView::exitView(UIF::CUIFWidget* widget)
{
    // When another widget has been initialised in the meantime, the late exit of the old one must
    // not detach it.
    if (widget == mWidget)
        mWidget = nullptr;
}

bool CView::copyMappingIfShown(const UIF::CUIFWidget* widget, CDesignViewMapping& mapping) const
{
    // Null is refused separately, since it would otherwise equal mWidget while no widget is shown.
    if (widget == nullptr || widget != mWidget)
        return false;
    mapping = mMapping;
    return true;
}

void CView::setExtents(double scale)
{
    // The scale is not stored but expressed through the screen extent, from which currentScale
    // reads it back.
    mMapping.screenExtentX = atLeastOne(static_cast<double>(mMapping.designExtentX) * scale);
    mMapping.screenExtentY = mMapping.screenExtentX;
}

void CView::setZoom(float t)
{
    // NaN equals nothing, not even itself, so it needs its own test; stored in mZoom it would
    // spoil the later comparisons.
    if (t == mZoom || std::isnan(t))
        return;
    mZoom = t;
    float factor = 0.0F;
    if (t > 1.0F) {
        mZoom = 1.0F;
        factor = 1.0F;
    } else {
        // Negative and tiny values become exactly 0, the value updateVisibleArea and the panning
        // tests compare with.
        if (t <= 0.0001F)
            mZoom = 0.0F;
        else
            factor = t;
        // Up to 0.8 the zoom covers just the lowest fifth of the range, for fine steps near the
        // fit. With limits 0.25 and 3, step 4 of 5 gives 0.2 * 2.75 + 0.25 = 0.8, and step 5 gives
        // 3.
        if (factor <= 0.8F)
            factor *= 0.25F;
    }
    const double scale = static_cast<double>(mMaxScale - mMinScale) * factor + mMinScale;
    // Starting from the fit drops earlier panning and pinch centres, so the same zoom value gives
    // the same picture for the same hoop position.
    mMapping = mFitMapping;
    setExtents(scale);
    CUICEbyModelHoop* hoop = mDrawer->getHoopModel();
    if (mWidget != nullptr && hoop != nullptr) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        hoop->getHoopPosition(x, y);
        mMapping.designToScreen(x, y);
        const PegRect& client = mWidget->clientRect();
        // If the hoop position falls outside the client area, the view shifts to bring it to the
        // middle: x = 500 in a client from 0 to 400 moves the centre by -(500 - 200) = -300.
        if (!(client.left <= x && x <= client.right && client.top <= y && y <= client.bottom)) {
            mMapping.screenCentreX = added(mMapping.screenCentreX, -(static_cast<std::int64_t>(x) - (client.left + client.right) / 2));
            mMapping.screenCentreY = added(mMapping.screenCentreY, -(static_cast<std::int64_t>(y) - (client.top + client.bottom) / 2));
        }
    }
    // The shared area is brought up to date before listeners and drawer run, so that either can
    // read it for the new mapping.
    updateVisibleArea();
    notifyModels();
    mDrawer->redraw();
}

void CView::panBy(std::int32_t dx, std::int32_t dy)
{
    std::int64_t mx = dx;
    std::int64_t my = dy;
    CUICEbyModelHoop* hoop = mDrawer->getHoopModel();
    // Without a widget or a hoop there is nothing to hold on to, and the movement is applied
    // unlimited.
    if (mWidget != nullptr && hoop != nullptr) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        hoop->getHoopSize(w, h);
        std::int32_t ax = 0;
        std::int32_t ay = 0;
        std::int32_t bx = w;
        std::int32_t by = h;
        mMapping.designToScreen(ax, ay);
        mMapping.designToScreen(bx, by);
        const std::int64_t x0 = static_cast<std::int64_t>(ax) + mx;
        const std::int64_t x1 = static_cast<std::int64_t>(bx) + mx;
        const std::int64_t y0 = static_cast<std::int64_t>(ay) + my;
        const std::int64_t y1 = static_cast<std::int64_t>(by) + my;
        const PegRect& outer = mWidget->outerRect();
        // Cuts the movement so that the hoop keeps kPanKeep pixels inside the widget. With the
        // right edge at 799, the hoop's left at 600 and dx = 100, x0 is 700 and mx becomes 100 -
        // 51 = 49, which puts the left at 649 = 799 - 150.
        if (x0 + kPanKeep > outer.right)
            mx += outer.right - x0 - kPanKeep;
        else if (x1 - kPanKeep < outer.left)
            mx += outer.left - x1 + kPanKeep;
        // The corner at design y 0 is the lower one on the screen, hence the swapped signs. With
        // the top at 0, ay = 200 and dy = -100, my becomes -50 and that corner stops at 150.
        if (y0 - kPanKeep < outer.top)
            my += outer.top - y0 + kPanKeep;
        else if (y1 + kPanKeep > outer.bottom)
            my += outer.bottom - y1 - kPanKeep;
    }
    mMapping.screenCentreX = added(mMapping.screenCentreX, mx);
    mMapping.screenCentreY = added(mMapping.screenCentreY, my);
    updateVisibleArea();
    mDrawer->redraw();
}

void CView::moveSelectionBy(std::int32_t dx, std::int32_t dy)
{
    CUICEbyCombinedDesign* document = mDrawer->getDocument();
    if (document == nullptr)
        return;
    // The movement is enlarged a hundredfold before the integer conversion and divided again
    // below. At 3 pixels per unit a step of 1 pixel would be lost as 0 units, but 100 pixels give
    // about 33, hence 0.33.
    std::int32_t x = added(0, static_cast<std::int64_t>(dx) * 100);
    std::int32_t y = added(0, static_cast<std::int64_t>(dy) * 100);
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    mMapping.screenToDesign(x, y);
    mMapping.screenToDesign(ox, oy);
    // Subtracting the converted origin removes the mapping's offset and leaves a pure distance.
    const std::int64_t deltaX = static_cast<std::int64_t>(x) - ox;
    const std::int64_t deltaY = static_cast<std::int64_t>(y) - oy;
    // Leaves before the artistic view is switched off, so a touch without movement changes
    // nothing.
    if (deltaX == 0 && deltaY == 0)
        return;
    document->setArtisticView(false);
    document->transformSelectedDesign(4, static_cast<float>(static_cast<double>(deltaX) / 100.0),
        static_cast<float>(static_cast<double>(deltaY) / 100.0), true);
}

void CView::onGesture(const UIF::CUIFGestureRecord& gesture)
{
    switch (gesture.code) {
    case 2: {
        // A ratio that is no positive number would make no scale.
        if (!std::isfinite(gesture.value) || gesture.value <= 0.0F)
            return;
        // The gesture's value is relative to the scale in use, not to the fit.
        const double scale = static_cast<double>(gesture.value) * currentScale();
        // Pinching to the fit or below returns to the fit itself, position included: with a fit of
        // 0.5 and a current scale of 1, a ratio of 0.4 ends at 0.5.
        if (static_cast<double>(mFitScale) >= scale) {
            mMapping = mFitMapping;
            updateVisibleArea();
            mDrawer->redraw();
            return;
        }
        // The touched point must be converted with the old mapping, before its centres are
        // replaced. Making it the centre on both sides keeps it under the fingers while the
        // extents change.
        std::int32_t x = gesture.x;
        std::int32_t y = gesture.y;
        mMapping.screenToDesign(x, y);
        mMapping.screenCentreX = gesture.x;
        mMapping.screenCentreY = gesture.y;
        mMapping.designCentreX = x;
        mMapping.designCentreY = y;
        mMapping.screenExtentX = atLeastOne(static_cast<double>(mMapping.designExtentX) * scale);
        mMapping.screenExtentY = atLeastOne(static_cast<double>(mMapping.designExtentY) * scale);
        // Applies the fingers' own movement within the hoop limits, and also updates the visible
        // area and redraws.
        panBy(gesture.movementX, gesture.movementY);
        return;
    }
    case 5: {
        if (!std::isfinite(gesture.value))
            return;
        if (CUICEbyCombinedDesign* document = mDrawer->getDocument()) {
            const double value = gesture.value;
            // Whole turns are removed and the sign is kept: 725 gives 5 and -370 gives -10.
            const double angle = std::fmod(value, 360.0);
            document->setArtisticView(false);
            document->transformSelectedDesign(6, static_cast<float>(angle), 0.0F, true);
        }
        // A turning gesture also carries movement, which is panned as for code 8, even without a
        // document.
        [[fallthrough]];
    }
    case 8:
        // At the fit the picture stays where it is; panning starts once the view is larger.
        if (currentScale() > static_cast<double>(mFitScale))
            panBy(gesture.movementX, gesture.movementY);
        return;
    case 10:
        // Modes 1 and 2 both go to 0, so the gesture never selects mode 1.
        mDrawer->setGridMode(mDrawer->getGridMode() == 0 ? 2 : 0);
        mMapping = mFitMapping;
        mDrawer->redraw();
        return;
    default:
        return;
    }
}

void CView::updateVisibleArea()
{
    if (mWidget == nullptr)
        return;
    UEPI::CBoundingBox& area = visibleArea();
    // The exact comparison holds because setZoom stores a plain 0 for the smallest values. An
    // empty box stands for no zoomed section.
    if (mZoom == 0.0F) {
        area.clearBoundingBox();
        return;
    }
    const PegRect& outer = mWidget->outerRect();
    // The screen's top edge gives the largest design y. The edges are converted as two corner
    // points, so each call needs its matching x and y.
    std::int32_t minX = outer.left;
    std::int32_t maxY = outer.top;
    std::int32_t maxX = outer.right;
    std::int32_t minY = outer.bottom;
    mMapping.screenToDesign(minX, maxY);
    mMapping.screenToDesign(maxX, minY);
    area.minX = minX;
    area.maxX = maxX;
    area.minY = minY;
    area.maxY = maxY;
}

void CView::CActionInitView::execute(UIF::CUIFWidget* widget) { mView->initView(widget); }

void CView::CActionExitView::execute(UIF::CUIFWidget* widget) { mView->exitView(widget); }

void CView::CActionGesture::execute(UIF::CUIFWidget* /*widget*/, const UIF::CUIFGestureRecord& gesture)
{
    mView->onGesture(gesture);
}

void CView::CActionPan::execute(UIF::CUIFWidget* /*widget*/, const UIF::CUIFPositionRecord& position)
{
    // Movement reported without a press is ignored, so hovering or releasing does not pan.
    if (position.pressed)
        mView->panBy(position.movementX, position.movementY);
}

void CView::CActionMoveOrPan::execute(UIF::CUIFWidget* /*widget*/, const UIF::CUIFPositionRecord& position)
{
    if (!position.pressed)
        return;
    // The same condition as in CModelIsPanning::getValue, so the button shows what a drag will do;
    // otherwise the drag moves the selected design.
    if (mView->getZoom() > 0.0F && mView->isPanMode())
        mView->panBy(position.movementX, position.movementY);
    else
        mView->moveSelectionBy(position.movementX, position.movementY);
}

float CView::CModelIsPanning::getValue() { return mView->getZoom() > 0.0F && mView->isPanMode() ? 1.0F : 0.0F; }

void CView::CModelIsPanning::setValue(float value)
{
    // Only exactly 1 turns panning on. The mode is kept at zoom 0 too, where getValue still
    // reports 0. setPanMode tells nobody, hence the notification here.
    mView->setPanMode(value == 1.0F);
    notifyListeners();
}

bool CView::CModelIsPanning::isVisible() { return mView->getZoom() > 0.0F; }

float CView::CModelZoomIn::getValue() { return mView->getZoom() * kSteps; }

// Steps become a fraction, 3 giving 0.6. Listeners are told by setZoom, and only when the zoom
// really changes.
void CView::CModelZoomIn::setValue(float value) { mView->setZoom(value / kSteps); }

// ---- the drawer-bound models

CModelZoom::CModelZoom(CUICEbyDrawer* drawer)
    : mDrawer(drawer)
{
    ZEL_ASSERT(mDrawer != nullptr);
}

float CModelZoom::getValue()
{
    return mDrawer != nullptr && mDrawer->getViewKind() == CUICEbyDrawer::kZoomedView ? 1.0F : 0.0F;
}

void CModelZoom::setValue(float value)
{
    // Any value other than 0 selects the zoomed view.
    if (mDrawer != nullptr)
        mDrawer->setViewKind(value == 0.0F ? 0 : CUICEbyDrawer::kZoomedView);
}

bool CModelZoom::isSelected() { return getValue() > 0.0F; }

CModelPan::CModelPan(CUICEbyDrawer* drawer)
    : mDrawer(drawer)
{
    ZEL_ASSERT(mDrawer != nullptr);
}

float CModelPan::getValue() { return mDrawer != nullptr && mDrawer->isPanView() ? 1.0F : 0.0F; }

void CModelPan::setValue(float value)
{
    if (mDrawer != nullptr)
        mDrawer->setPanActive(value > 0.0F);
}

bool CModelPan::isSelected() { return getValue() > 0.0F; }

bool CModelPan::isVisible() { return mDrawer != nullptr && mDrawer->getViewKind() == CUICEbyDrawer::kZoomedView; }

CModelGrid::CModelGrid(CUICEbyDrawer* drawer)
    : mDrawer(drawer)
{
    ZEL_ASSERT(mDrawer != nullptr);
}

float CModelGrid::getValue() { return mDrawer != nullptr ? static_cast<float>(mDrawer->getGridMode()) : 0.0F; }

void CModelGrid::setValue(float value)
{
    // The clamp keeps the cast within the int32 range, as a larger float would make it undefined.
    // Fractions are cut off, so 1.9 becomes 1.
    if (mDrawer != nullptr && std::isfinite(value))
        mDrawer->setGridMode(static_cast<std::int32_t>(std::clamp(value, -1.0e9F, 1.0e9F)));
}

bool CModelGrid::isSelected() { return getValue() != 0.0F; }

CModelDesignViewSwitch::CModelDesignViewSwitch(
    CUICEbyDrawer* drawer, CUICEbyCombinedDesign* document, std::int32_t parameter)
    : mDrawer(drawer)
    , mDocument(document)
    , mParameter(parameter)
{
    // The document keeps a pointer to this switch until the destructor takes it back, so the
    // document has to outlive the switch.
    if (mDocument != nullptr)
        mDocument->addDocumentListener(this);
}

CModelDesignViewSwitch::~CModelDesignViewSwitch()
{
    if (mDocument != nullptr)
        mDocument->removeDocumentListener(this);
}

void CModelDesignViewSwitch::setValue(float value)
{
    // An unchanged value returns early, so the parameter message is not sent again. Otherwise the
    // value is stored first, and listeners called below already read the new one.
    if (value == mValue)
        return;
    mValue = value;
    mSender.sendBool(mParameter, value != 0.0F);
    notifyListeners();
    if (mDrawer != nullptr)
        mDrawer->redraw();
}

void CModelDesignViewSwitch::onDesignChanged(bool /*restartRedraw*/, int /*reason*/)
{
    if (mDocument == nullptr)
        return;
    const CDesignTransformationShare* share = mDocument->findShareOf(mDocument->getSelectedDesign());
    if (share == nullptr)
        return;
    // With a first point set, a switch at 0 becomes disabled and one at 1 stays enabled. Without a
    // share for the selection the last state is kept.
    const bool enabled = share->hasFirstPoint() ? mValue != 0.0F : true;
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    notifyListeners();
}

CModelBoundingBox::CModelBoundingBox(CUICEbyDrawer* drawer, CUICEbyCombinedDesign* document)
    : CModelDesignViewSwitch(drawer, document, PARI::EBY_DESIGN_BOUNDING_BOX)
{
}

// Takes document and drawer in the opposite order to CModelBoundingBox; both pass them on in the
// order of the base class.
CModelSelectionPoints::CModelSelectionPoints(CUICEbyCombinedDesign* document, CUICEbyDrawer* drawer)
    : CModelDesignViewSwitch(drawer, document, PARI::EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE)
{
}

// ---- the drawer-bound actions

CActionMoveDesign::CActionMoveDesign(CUICEbyDrawer* drawer)
    : mDrawer(drawer)
{
    ZEL_ASSERT(mDrawer != nullptr);
}

void CActionMoveDesign::execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& position)
{
    // Passes on the movement since the last report, not a position, and only during a press.
    if (mDrawer != nullptr && position.pressed)
        mDrawer->moveBy(widget, position.movementX, position.movementY);
}

CActionSelectStitch::CActionSelectStitch(CUICEbyDrawer* drawer)
    : mDrawer(drawer)
{
    ZEL_ASSERT(mDrawer != nullptr);
}

void CActionSelectStitch::onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y)
{
    if (mDrawer != nullptr)
        mDrawer->selectStitchAt(widget, x, y);
}

CActionSelectHoopPosInMiddleOfDesign::CActionSelectHoopPosInMiddleOfDesign(CUICEbyDrawer* drawer, bool arg)
    : mDrawer(drawer)
    , mArg(arg)
{
    ZEL_ASSERT(mDrawer != nullptr);
}

void CActionSelectHoopPosInMiddleOfDesign::execute(UIF::CUIFWidget* /*widget*/, const UIF::CUIFPositionRecord& position)
{
    // The press always leaves the mode; the builder's argument is kept for
    // its tables only.
    static_cast<void>(mArg);
    if (mDrawer != nullptr && position.pressed)
        mDrawer->setHoopPosInMiddleOfDesign(false);
}

CActionSelectBorderRefStartPoint::CActionSelectBorderRefStartPoint(CUICEbyDrawer* drawer)
    : mDrawer(drawer)
{
    ZEL_ASSERT(mDrawer != nullptr);
}

void CActionSelectBorderRefStartPoint::onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y)
{
    if (mDrawer != nullptr)
        mDrawer->setBorderRefEndPointAt(widget, x, y);
}

CActionSelectBorderRefEndPoint::CActionSelectBorderRefEndPoint(CUICEbyDrawer* drawer)
    : mDrawer(drawer)
{
    ZEL_ASSERT(mDrawer != nullptr);
}

void CActionSelectBorderRefEndPoint::onPosition(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y)
{
    if (mDrawer != nullptr)
        mDrawer->setBorderRefStartPointAt(widget, x, y);
}

CDrawer::CDrawer(CUICEbyDrawer* drawer)
    : mDrawer(drawer)
{
    ZEL_ASSERT(mDrawer != nullptr);
}

void CDrawer::drawDirect(PegThing* thing)
{
    // A thing that is not a CUIFWidget gives null here and is not painted. As getBitmap returns
    // none, this is the way the picture reaches the screen.
    auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
    if (mDrawer != nullptr && widget != nullptr)
        mDrawer->draw(widget);
}

} // namespace UICEby

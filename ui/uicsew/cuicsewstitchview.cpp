/*
 * Keeps the stitch views in a by-name registry and works out how each maps stitch coordinates onto
 * a widget. prepareMapping picks a fit, a fixed origin or the pointer-following mode; in that last
 * mode a parameter message also drives follow, which shifts the mapping's source at once or
 * through a timed slide. The horizontal follow position and the last followed pattern are shared
 * by all views, so one view's follow affects the next one's. A capture action gives a view its
 * focus widget, which the slide and zoom changes redraw.
 */
#include "ui/uicsew/cuicsewstitchview.h"

#include "axes/npxi/cmsgnpxstatechanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifwidget.h"

#include <cmath>
#include <map>
#include <memory>

namespace UICSew {

namespace {
    struct CRegistry {
        std::map<std::string, std::unique_ptr<CUICSewStitchView>> views;
    };
    // Never destroyed statically: the UI's end empties it while the kit and
    // the channels still exist.
    CRegistry& registry()
    {
        static auto* r = new CRegistry;
        return *r;
    }
    // Both values outlive any single view. The -1 matches no clamped pattern index, so even
    // pattern 0 counts as a change the first time.
    std::int32_t gFollowX = 0;
    std::int32_t gLastFollowedPattern = -1;

    // The pointer index (pattern, segment, stitch), none with fewer than 3.
    bool pointerIndex(std::int32_t& p, std::int32_t& s, std::int32_t& k)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(PARI::SEW_ELEMENT_POINTER_INDEX);
        if (!parameter)
            return false;
        const PARI::CVariant* v = parameter->getValue(PARI::LAYER_TEMP);
        if (v == nullptr || !v->isIntVector() || v->getIntVector().size() < 3)
            return false;
        p = v->getIntVector()[0];
        s = v->getIntVector()[1];
        k = v->getIntVector()[2];
        return true;
    }

    // Marks the end of the view's slide.
    class CTransitionDone : public UIF::IUIFActionCB {
    public:
        // Holds a reference to the transition's own flag, so the transition must still exist
        // whenever this runs.
        explicit CTransitionDone(bool& running)
            : mRunning(running)
        {
        }
        void execute(UIF::CUIFWidget*) override { mRunning = false; }

    private:
        bool& mRunning;
    };
} // namespace

// Sits in the focus widget's hide list: the widget lets go of it when it
// is destroyed, which tells the view.
class CUICSewStitchView::CFocusWatch : public UIF::IUIFActionCB {
public:
    explicit CFocusWatch(CUICSewStitchView* view)
        : mView(view)
    {
    }
    void execute(UIF::CUIFWidget*) override {}
    // After detach the view pointer is null and this merely deletes the object; otherwise the
    // widget's end is passed on first, while the watch's address is still valid for comparison.
    void destroyUnreferenced() override
    {
        if (mView != nullptr)
            mView->onFocusWidgetGone(this);
        delete this;
    }
    void detach() { mView = nullptr; }

private:
    CUICSewStitchView* mView;
};

// ---- registry

CUICSewStitchView* CUICSewStitchView::getOrCreateView(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto& views = registry().views;
    auto found = views.find(name);
    if (found != views.end())
        return found->second.get();
    auto view = std::make_unique<CUICSewStitchView>(name);
    CUICSewStitchView* result = view.get();
    views.emplace(name, std::move(view));
    return result;
}

CUICSewStitchView* CUICSewStitchView::findView(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto& views = registry().views;
    auto found = views.find(name);
    return found != views.end() ? found->second.get() : nullptr;
}

// Looks up without creating, so an unknown name gives null. For a known view the zoom model is
// made on first request.
CUICSewStitchView::CModelZoom* CUICSewStitchView::getZoomModel(const char* name)
{
    CUICSewStitchView* view = findView(name);
    return view != nullptr ? view->getZoom() : nullptr;
}

UIF::IUIFActionCB* CUICSewStitchView::createCaptureFocusAction(CUICSewStitchView* view)
{
    return new CActionCaptureFocus(view);
}

UIF::IUIFActionCB* CUICSewStitchView::createReleaseFocusAction(CUICSewStitchView* view)
{
    return new CActionReleaseFocus(view);
}

void CUICSewStitchView::releaseViews()
{
    // The map is swapped out before the views are destroyed, so a lookup made during their
    // destruction finds an empty registry and not a half-cleared one.
    std::map<std::string, std::unique_ptr<CUICSewStitchView>> views;
    views.swap(registry().views);
    views.clear();
}

std::int32_t CUICSewStitchView::getFollowX() { return gFollowX; }

void CUICSewStitchView::resetFollowState()
{
    gFollowX = 0;
    gLastFollowedPattern = -1;
}

// ---- the view

CUICSewStitchView::CUICSewStitchView(std::string name)
    : mName(std::move(name))
{
    UIF::assignReference(mTransition, new CActionMappingTransition(this));
    listenToParameter(PARI::SEW_ELEMENT_POINTER_INDEX, true);
}

CUICSewStitchView::~CUICSewStitchView()
{
    // The watch goes first, so the widget can't call back into a dying view. The transition and
    // the zoom model are detached before their references are dropped, because another holder may
    // keep them alive; with a null view they do nothing.
    setFocusWidget(nullptr);
    mTransition->stop();
    mTransition->detach();
    UIF::dropReference(mTransition);
    if (mZoomModel != nullptr)
        mZoomModel->detach();
    UIF::dropReference(mZoomModel);
}

CUICSewStitchView::CModelZoom* CUICSewStitchView::getZoom()
{
    if (mZoomModel == nullptr)
        UIF::assignReference(mZoomModel, new CModelZoom(this));
    return mZoomModel;
}

void CUICSewStitchView::setFocusWidget(UIF::CUIFWidget* widget)
{
    if (widget == mFocusWidget)
        return;
    if (mFocusWidget != nullptr && mWatch != nullptr) {
        // The member is cleared and the watch detached before removal: removeHideCB may release
        // the last reference, which runs destroyUnreferenced, and that must not re-enter the view
        // or leave mWatch dangling.
        CFocusWatch* watch = mWatch;
        mWatch = nullptr;
        watch->detach();
        mFocusWidget->removeHideCB(watch);
    }
    mFocusWidget = widget;
    if (widget != nullptr) {
        mWatch = new CFocusWatch(this);
        widget->addHideCB(mWatch);
    }
}

void CUICSewStitchView::onFocusWidgetGone(CFocusWatch* watch)
{
    // A watch that is no longer current must not clear the focus of a newer widget.
    if (watch != mWatch)
        return;
    mWatch = nullptr;
    mFocusWidget = nullptr;
    mTransition->stop();
}

void CUICSewStitchView::redrawFocus()
{
    if (mFocusWidget != nullptr)
        mFocusWidget->redraw(false);
}

void CUICSewStitchView::prepareMapping(UIF::CUIFWidget& widget, CUICSewStitchSnapshot* preview)
{
    // Fits leave a margin of 2 on every side: a widget spanning 0 to 99 is filled from 2 to 97.
    // Mode 1 has no case here because its fit is made once, when the focus is captured. A null
    // preview is fitted with all extents 0.
    const PegRect r = widget.outerRect();
    const PegRect inner(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    if (preview != nullptr && (mappingMode == 0 || mappingMode == 2 || mappingMode == 3))
        preview->getExtents(minX, maxX, minY, maxY, false, true);
    switch (mappingMode) {
    case 0:
        mapping.fit(minX, minY, maxX, maxY, inner.left, inner.top, inner.right, inner.bottom, true);
        break;
    case 2:
    case 3:
        mapping.fitRotated(minX, minY, maxX, maxY, inner.left, inner.top, inner.right, inner.bottom, mappingMode == 2);
        break;
    case 5:
        follow(preview);
        mapping.targetX = (r.left + r.right) / 2;
        mapping.targetY = r.top + originOffsetY;
        break;
    case 4:
        mapping.targetX = (r.left + r.right) / 2;
        mapping.targetY = r.top + originOffsetY;
        mapping.sourceX = 0;
        mapping.sourceY = 0;
        break;
    default:
        break;
    }
}

void CUICSewStitchView::follow(CUICSewStitchSnapshot* preview)
{
    std::int32_t p = 0;
    std::int32_t s = 0;
    std::int32_t k = 0;
    if (preview == nullptr || !pointerIndex(p, s, k))
        return;
    p = p < 0 ? 0 : p;
    s = s < 0 ? 0 : s;
    k = k < 0 ? 0 : k;
    std::int32_t x = 0;
    std::int32_t y = 0;
    preview->getStitchPosition(p, s, k, x, y);
    // The first two stitches of a pattern's first segment start again from an unscrolled position.
    if (k < 2 && s == 0)
        gFollowX = 0;
    // Moves the follow position just enough to keep x inside the window. With limits -4000 and
    // 4000 and a position of 0, x = 5000 gives 1000; going back to x = 2000 leaves an offset of
    // 1000, so nothing moves. The 64-bit difference can't overflow.
    const std::int64_t offset = std::int64_t(x) - gFollowX;
    if (offset > CUICSewStitchSnapshot::Settings::followWindowMax)
        gFollowX = static_cast<std::int32_t>(std::int64_t(x) - CUICSewStitchSnapshot::Settings::followWindowMax);
    else if (offset < CUICSewStitchSnapshot::Settings::followWindowMin)
        gFollowX = static_cast<std::int32_t>(std::int64_t(x) - CUICSewStitchSnapshot::Settings::followWindowMin);
    // A new pattern slides into place if there is a focus widget to redraw; without one the source
    // jumps. While a slide runs the source is left to it, and the first follow after its end sets
    // the exact position.
    if (mFocusWidget != nullptr && p != gLastFollowedPattern) {
        gLastFollowedPattern = p;
        mTransition->start(mapping.sourceX, mapping.sourceY, gFollowX, y);
    } else if (!mTransition->isRunning()) {
        mapping.sourceX = gFollowX;
        mapping.sourceY = y;
    }
}

void CUICSewStitchView::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || parameter->getId() != PARI::SEW_ELEMENT_POINTER_INDEX)
        return;
    if (mFocusWidget == nullptr || mappingMode != 5)
        return;
    // The window limits are refreshed before following, from millimetres to thousandths: -3.5
    // becomes -3500. Without position steps in the last state the previous limits stay.
    if (const auto state = NPXI::CMsgNPXStateChanged::getLastState(); state && state->getPositionSteps()) {
        CUICSewStitchSnapshot::Settings::followWindowMin
            = static_cast<std::int32_t>(std::lround(static_cast<double>(state->mMinMm) * 1000.0));
        CUICSewStitchSnapshot::Settings::followWindowMax
            = static_cast<std::int32_t>(std::lround(static_cast<double>(state->mMaxMm) * 1000.0));
    }
    follow(snapshot);
}

// ---- nested classes

float CUICSewStitchView::CModelZoom::getValue() { return mView != nullptr ? mView->mapping.zoom : 1.0F; }

void CUICSewStitchView::CModelZoom::setValue(float value)
{
    // An unchanged value returns early, sparing listeners and the widget a needless update.
    if (mView == nullptr || value == mView->mapping.zoom)
        return;
    mView->mapping.setZoom(value);
    notifyListeners();
    mView->redrawFocus();
}

void CUICSewStitchView::CActionCaptureFocus::execute(UIF::CUIFWidget* widget)
{
    if (mView == nullptr)
        return;
    // Done before the null check, so a null widget clears the focus.
    mView->setFocusWidget(widget);
    if (widget == nullptr)
        return;
    const PegRect r = widget->outerRect();
    if (mView->mappingMode == 1 && mView->snapshot != nullptr) {
        std::int32_t minX = 0;
        std::int32_t maxX = 0;
        std::int32_t minY = 0;
        std::int32_t maxY = 0;
        mView->snapshot->getExtents(minX, maxX, minY, maxY, false, true);
        mView->mapping.fit(minX, minY, maxX, maxY, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, true);
    } else if (mView->mappingMode == 4) {
        mView->mapping.targetX = (r.left + r.right - mView->focusShiftX) / 2;
        mView->mapping.targetY = r.top + mView->originOffsetY;
        mView->mapping.sourceX = 0;
        mView->mapping.sourceY = 0;
    }
}

// The widget passed in is ignored: whichever one holds the focus is let go.
void CUICSewStitchView::CActionReleaseFocus::execute(UIF::CUIFWidget*)
{
    if (mView != nullptr)
        mView->setFocusWidget(nullptr);
}

CUICSewStitchView::CActionMappingTransition::~CActionMappingTransition() { stop(); }

void CUICSewStitchView::CActionMappingTransition::onPosition(UIF::CUIFWidget*, std::int32_t x, std::int32_t y)
{
    if (mView == nullptr)
        return;
    mView->mapping.sourceX = x;
    mView->mapping.sourceY = y;
    mView->redrawFocus();
}

void CUICSewStitchView::CActionMappingTransition::start(
    std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY)
{
    // Must come before the flag is set, since stop clears it. The flag in turn is set before
    // execute, so a fader that finished at once would not have its end overwritten.
    stop();
    mRunning = true;
    // The fader takes a start and a distance, not an end point: from 100 to 250 is passed as 100
    // and 150.
    auto* fader = new UIF::CUIFFader(
        UIF::CUIFFader::eSlideOut, fromX, fromY, toX - fromX, toY - fromY, 4, 500, this, new CTransitionDone(mRunning));
    UIF::assignReference(mFader, fader);
    mFader->execute(nullptr);
}

void CUICSewStitchView::CActionMappingTransition::stop()
{
    mRunning = false;
    UIF::dropReference(mFader);
}

// A finished fader stays referenced until the next start or stop, so the pointer alone doesn't
// tell whether a slide is under way.
bool CUICSewStitchView::CActionMappingTransition::isRunning() const { return mFader != nullptr && mRunning; }

} // namespace UICSew

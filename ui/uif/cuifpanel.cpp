/*
 * The panel registers itself as listener on up to four models, and they all report through the one
 * modelChanged(). That method works out where the panel belongs from its position and the scroll
 * value, shifts it if needed and then lets the base class react. Scroll ranges come from the
 * layout: the content range from the parent's client height, the background range from the bitmap
 * at draw time.
 */
#include "ui/uif/cuifpanel.h"

#include <algorithm>
#include <cmath>

#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/iuifbitmapprovider.h"

namespace UIF {

CUIFPanel::CUIFPanel(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id, std::uint16_t style)
    : CUIFPanel(x, y, width, height, new CUIFDefaultPresentationModel(), id, style)
{
}

CUIFPanel::CUIFPanel(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
    CUIFPresentationModel* model, std::uint16_t id, std::uint16_t style)
    : CUIFWidget(x, y, width, height, id, style)
{
    setPresentationModel(model);
}

// The copy registers itself with each shared model, since the original's registration does not
// cover it. The content scroll's range and value are left as they are, because resetting them
// would also scroll the original.
CUIFPanel::CUIFPanel(const CUIFPanel& other)
    : CUIFWidget(other)
    , IUIFModelRegistrar(other)
    , MMU::CPagedAllocation<CUIFPanel>()
{
    setPresentationModel(other.mModel);
    assignReference(mBackgroundScroll, other.mBackgroundScroll);
    if (mBackgroundScroll != nullptr)
        mBackgroundScroll->addListener(this);
    assignReference(mContentScroll, other.mContentScroll);
    if (mContentScroll != nullptr)
        mContentScroll->addListener(this);
    setOffsetModel(other.mOffset);
}

CUIFPanel::~CUIFPanel()
{
    // Listening ends before the references are dropped, because dropping one may end the model's
    // life.
    for (CUIFModel* model : { static_cast<CUIFModel*>(mModel), static_cast<CUIFModel*>(mBackgroundScroll),
             static_cast<CUIFModel*>(mContentScroll), static_cast<CUIFModel*>(mOffset) }) {
        if (model != nullptr)
            model->removeListener(this);
    }
    dropReference(mOffset);
    dropReference(mModel);
    dropReference(mBackgroundScroll);
    dropReference(mContentScroll);
}

CUIFWidget* CUIFPanel::clone() { return new CUIFPanel(*this); }

void CUIFPanel::setValueModel(CUIFValueModel* model)
{
    // Null is ignored here, so the present model stays.
    if (model != nullptr)
        setPresentationModel(model);
}

void CUIFPanel::setPresentationModel(CUIFPresentationModel* model)
{
    if (!listenTo(mModel, model, this))
        return;
    if (isShown())
        modelChanged();
}

CUIFDefaultValueModel* CUIFPanel::getBackgroundScrollModel()
{
    if (mBackgroundScroll == nullptr) {
        assignReference(mBackgroundScroll, new CUIFDefaultValueModel());
        mBackgroundScroll->addListener(this);
    }
    return mBackgroundScroll;
}

CUIFDefaultValueModel* CUIFPanel::getContentScrollModel()
{
    // The first child is looked at on each call, so an HTML panel added later takes over from a
    // model already made here.
    if (auto* html = dynamic_cast<CUIFHTMLPanel*>(first()))
        return html->getContentScrollModel();
    if (mContentScroll == nullptr) {
        assignReference(mContentScroll, new CUIFDefaultValueModel());
        // The range is set before the panel listens, so this setup does not call back into
        // modelChanged(). It needs a parent: without one the new model keeps its own defaults.
        setScrollRange();
        mContentScroll->addListener(this);
    }
    return mContentScroll;
}

void CUIFPanel::setOffsetModel(CUIFValueModel* model)
{
    if (!listenTo(mOffset, model, this))
        return;
    if (isShown())
        modelChanged();
}

// Answers how far the panel is taller than its parent's client area: 600 in 480 gives 120. When it
// fits or has no parent, difference is left untouched.
bool CUIFPanel::overhang(std::int32_t& difference) const
{
    const PegThing* up = parent();
    if (up == nullptr)
        return false;
    const std::int32_t client = up->clientRect().height();
    if (client >= getHeight())
        return false;
    difference = getHeight() - client;
    return true;
}

void CUIFPanel::setScrollRange()
{
    std::int32_t difference = 0;
    if (mContentScroll == nullptr || !overhang(difference))
        return;
    mContentScroll->setMin(0.0F);
    mContentScroll->setMax(static_cast<float>(difference));
    // The value goes back to 0 as well, so a size update of an overhanging panel returns its
    // content to the top.
    mContentScroll->setValue(0.0F);
}

void CUIFPanel::drawBitmap(
    CUIFBitmapDescriptor* descriptor, IUIFBitmapProvider* fallback, const PegRect& rect, PegRect& remaining)
{
    if (mBackgroundScroll == nullptr) {
        CUIFWidget::drawBitmap(descriptor, fallback, rect, remaining);
        return;
    }
    remaining = rect;
    if (descriptor == nullptr)
        return;
    IUIFBitmapProvider* provider = descriptor->getProvider() != nullptr ? descriptor->getProvider() : fallback;
    if (provider == nullptr)
        return;
    // A provider without a bitmap draws by itself, and the scroll value has no effect on it.
    PegBitmap* bitmap = provider->getBitmap();
    if (bitmap == nullptr) {
        provider->drawDirect(this);
        return;
    }
    // The range depends on this bitmap and rectangle, so it is renewed at each draw: a bitmap 500
    // high in a rectangle of 200 can scroll by 300.
    mBackgroundScroll->setMin(0.0F);
    mBackgroundScroll->setMax(static_cast<float>(bitmap->height - rect.height()));
    const PegRect placed = descriptor->getAlignment().place(rect, bitmap->width, bitmap->height);
    const int offset = static_cast<int>(std::trunc(mBackgroundScroll->getValue()));
    if (PegScreen* screen = PegThing::screen())
        screen->bitmap(PegPoint { placed.left, placed.top - offset }, bitmap, 0);
}

void CUIFPanel::updateSize()
{
    CUIFWidget::updateSize();
    setScrollRange();
}

void CUIFPanel::modelChanged()
{
    std::int32_t difference = 0;
    // An offset model takes precedence over the panel's own content scroll.
    CUIFValueModel* offset = mOffset != nullptr ? mOffset : mContentScroll;
    const float value = offset != nullptr ? offset->getValue() : 0.0F;
    // The finite test must come before the conversion to int, as std::clamp lets NaN through. A
    // true overhang() also guarantees the parent used below.
    if (offset != nullptr && std::isfinite(value) && isShown() && overhang(difference)) {
        const PegRect& client = parent()->clientRect();
        const PegPoint at = getPosition();
        // Whole pixels, inside the kit's 16-bit coordinates.
        const float pixels = std::trunc(std::clamp(value, -32768.0F, 32767.0F));
        // The top is computed from the constructed position, not the current one, so repeated
        // calls do not add up. The upper limit leaves room for the height, keeping the bottom edge
        // within 16 bits too.
        const int top = std::clamp(client.top + at.y - static_cast<int>(pixels), -32768, 32767 - getHeight());
        const PegRect wanted(client.left + at.x, top, client.left + at.x + getWidth() - 1, top + getHeight() - 1);
        const PegRect& outer = outerRect();
        if (wanted != outer) {
            // The children move with the panel.
            const PegRect old = clipRect();
            shift(wanted.left - outer.left, wanted.top - outer.top, false);
            // Both the area left behind and the area now covered need repainting, which is why the
            // old clip was copied before the shift.
            addDirtyRect(old);
            addDirtyRect(clipRect());
        }
    }
    // This runs even when nothing moved, since the change may have come from the presentation
    // model.
    CUIFWidget::modelChanged();
}

} // namespace UIF

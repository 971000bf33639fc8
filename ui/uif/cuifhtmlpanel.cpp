/*
 * Takes the panel from a page name to pixels. loadPage notes the name and drops the old item tree,
 * updateSize has buildDocument parse and lay out a new one, and drawContent paints it. loadPage
 * starts that itself only while the panel is shown and visible; otherwise the tree waits for the
 * next updateSize. Pointer messages are offered to the item under the pointer first and become
 * link jumps or scrolling when it declines. The history is a list of names with an index, and both
 * must change together because the button states are computed from them.
 */
#include "ui/uif/cuifhtmlpanel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "peg/PegBitmap.h"
#include "peg/PegMessage.h"
#include "peg/PegScreen.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uif/cuifalignment.h"
#include "ui/uif/cuifbutton.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uif/uiftrace.h"

namespace UIF {

namespace {

    // One flag for all panels: pointerDown clears it, a clear vertical move sets it, and pointerUp
    // reads it to tell a scroll from a click.
    bool gDragging = false;

    // The wait image, kept for ever once it was needed.
    CUIFLoadableBitmapProvider* waitImage()
    {
        // The static's initialiser runs once, so a null answer is kept as well and callers must
        // check for it.
        static CUIFLoadableBitmapProvider* image = [] {
            CUIFLoadableBitmapProvider* provider = CUIFLoadableBitmapProvider::getByName("hourglass_small");
            if (provider != nullptr) {
                provider->addRef();
                provider->setTransparentColor(255, 255, 255);
            }
            return provider;
        }();
        return image;
    }

    // The item's screen corner: its position and those of its ancestors (the
    // root's is the panel's corner).
    PegPoint screenPosition(CUIFHTMLItem* item)
    {
        // The sum is in screen coordinates only once drawContent has given the root the panel's
        // corner.
        PegPoint at { 0, 0 };
        for (CUIFHTMLItem* up = item; up != nullptr; up = up->getParent()) {
            const PegPoint p = up->getPosition();
            at.x += p.x;
            at.y += p.y;
        }
        return at;
    }

} // namespace

// ---- history buttons

CUIFHTMLPanel::CScrollHistoryItem::CScrollHistoryItem(CUIFHTMLPanel* panel, CUIFButton* button, EDirection direction)
    : mPanel(panel)
    , mButton(button)
    , mDirection(direction)
{
    ZEL_ASSERT(panel != nullptr && button != nullptr);
    if (button != nullptr)
        button->addActionCB(this);
}

CUIFHTMLPanel::CScrollHistoryItem::~CScrollHistoryItem() = default;

void CUIFHTMLPanel::CScrollHistoryItem::execute(CUIFWidget*)
{
    // After detach() the button may still call here; the press then does nothing.
    if (mPanel != nullptr)
        mPanel->moveInHistory(mDirection);
}

// ---- the panel

CUIFHTMLPanel::CUIFHTMLPanel(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id, std::uint16_t style)
    : CUIFPanel(x, y, width, height, id, style)
    , mInitialHeight(height)
{
}

CUIFHTMLPanel::CUIFHTMLPanel(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
    CUIFPresentationModel* model, std::uint16_t id, std::uint16_t style)
    : CUIFPanel(x, y, width, height, model, id, style)
    , mInitialHeight(height)
{
    getVisualAspect(0);
}

// The item tree is not copied: the clone starts without one and builds its own from the page name
// in updateSize.
CUIFHTMLPanel::CUIFHTMLPanel(const CUIFHTMLPanel& other)
    : CUIFPanel(other)
    , MMU::CPagedAllocation<CUIFHTMLPanel>()
    , mHistory(other.mHistory)
    , mHistoryIndex(other.mHistoryIndex)
    , mInitialHeight(other.mInitialHeight)
    , mCurrentPage(other.mCurrentPage)
{
    assignReference(mForward, other.mForward);
    assignReference(mBack, other.mBack);
}

CUIFHTMLPanel::~CUIFHTMLPanel()
{
    // The buttons may outlive the panel: their items no longer reach it.
    for (CScrollHistoryItem* binding : { mForward, mBack }) {
        if (binding != nullptr)
            binding->detach();
    }
    dropReference(mForward);
    dropReference(mBack);
}

CUIFWidget* CUIFHTMLPanel::clone() { return new CUIFHTMLPanel(*this); }

std::string CUIFHTMLPanel::completePageName(const char* name)
{
    // "intro" becomes "intro.htm", while "intro.html" stays as it is. Null is treated like an
    // empty name and gives ".htm".
    std::string completed = name != nullptr ? name : "";
    if (completed.find('.') == std::string::npos)
        completed += ".htm";
    return completed;
}

bool CUIFHTMLPanel::isRightToLeft()
{
    // Each missing link in this chain (factory, model, provider or text) counts as left to right.
    IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance();
    if (factory == nullptr)
        return false;
    CUIFPresentationModel* model = factory->getParameterModel("ZEL_CURRENT_LANGUAGE");
    if (model == nullptr)
        return false;
    IUIFTextProvider* provider = model->getTextProvider();
    const char* text = provider != nullptr ? provider->getText() : nullptr;
    return text != nullptr && std::strcmp(text, "Hebrew") == 0;
}


void CUIFHTMLPanel::loadPage(const char* name, bool record)
{
    if (name == nullptr || *name == '\0')
        return;
    std::string completed = completePageName(name);
    if (completed == mCurrentPage)
        return;
    // Only the file name is kept: "pages/intro" was completed to "pages/intro.htm" and is now cut
    // to "intro.htm".
    const std::size_t slash = completed.rfind('/');
    if (slash != std::string::npos)
        completed.erase(0, slash + 1);
    mCurrentPage = completed;
    if (record) {
        // A new page replaces whatever lay ahead. With a, b, c and index 0, loading d leaves a, d
        // and index 1.
        if (mHistoryIndex + 1 < static_cast<std::int32_t>(mHistory.size()))
            mHistory.resize(static_cast<std::size_t>(mHistoryIndex + 1));
        mHistory.push_back(mCurrentPage);
        mHistoryIndex = static_cast<std::int32_t>(mHistory.size()) - 1;
        updateHistoryButtons();
    }
    registerPrototypes();
    // buildDocument returns early while a tree exists, so dropping it is what makes the new page
    // load. Item pointers taken before this call are dead afterwards.
    mDocument.reset();
    if (isShown() && isVisible()) {
        updateSize();
        // The base version is called on purpose: this class's own modelChanged() would load the
        // page named by the model again.
        CUIFPanel::modelChanged();
    }
}

void CUIFHTMLPanel::buildDocument()
{
    IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance();
    if (mDocument || factory == nullptr || mCurrentPage.empty())
        return;
    IUIFTextProvider* page = factory->openPage(mCurrentPage.c_str());
    // The reference keeps the provider alive while its text is read and copied.
    if (page != nullptr)
        page->addRef();
    const char* text = page != nullptr ? page->getText() : nullptr;
    if (text == nullptr) {
        traceUIF(TCSI::eTraceError, "Failed to load HTM-Page: " + mCurrentPage);
        if (page != nullptr)
            page->release();
        return;
    }
    // The parser takes a writable buffer, so it gets a copy. The extra character is the
    // terminating NUL that parseDocument requires; the length passed below leaves it out. The
    // buffer ends with this function, so items must not keep pointers into it.
    std::vector<char> writable(text, text + std::strlen(text) + 1);
    page->release();
    mDocument.reset(parseDocument(writable.data(), static_cast<std::int32_t>(writable.size() - 1)));
    // A widget is never wider than 32,767 pixels.
    mDocument->layout(PegPoint { 0, 0 }, getWidth());
    // Runs after the layout of the whole tree, so an item can refer to one that comes later in the
    // page.
    mDocument->resolve();
    // The page never makes the panel lower than it was created: with an initial height of 300,
    // content of 120 gives 300 and content of 900 gives 900. The upper limit keeps the value
    // within 16 bits.
    const std::int32_t height = std::max<std::int32_t>(mInitialHeight, mDocument->getHeight());
    setHeight(static_cast<std::int16_t>(std::min<std::int32_t>(height, 0x7FFF)));
}

void CUIFHTMLPanel::updateSize()
{
    // Building comes first because it sets the height that the base class then works with.
    buildDocument();
    CUIFPanel::updateSize();
}

void CUIFHTMLPanel::drawContent(PegRect& rect)
{
    CUIFPanel::drawContent(rect);
    if (!mDocument)
        return;
    // Set anew at each draw, so that the items follow the panel when it moves. hitTest and
    // screenPosition rely on this corner too.
    mDocument->setPosition(PegPoint { outerRect().left, outerRect().top });
    mDocument->draw(PegPoint { 0, 0 }, this);
    // The point is set only during the redraw in followLink; the image is centred on it.
    if (mWaitPoint.x > 0 && mWaitPoint.y > 0) {
        CUIFLoadableBitmapProvider* image = waitImage();
        PegBitmap* bitmap = image != nullptr ? image->getBitmap() : nullptr;
        PegScreen* screen = PegThing::screen();
        if (bitmap != nullptr && screen != nullptr)
            screen->bitmap(PegPoint { mWaitPoint.x - bitmap->width / 2, mWaitPoint.y - bitmap->height / 2 }, bitmap, 0);
    }
}

void CUIFHTMLPanel::setHistoryForwardButton(CUIFButton* button)
{
    // The old binding is cut from the panel and taken off its button while the reference still
    // keeps it alive. Passing null ends here, with no button bound.
    if (mForward != nullptr) {
        mForward->detach();
        if (CUIFButton* old = mForward->getButton())
            old->removeActionCB(mForward);
    }
    dropReference(mForward);
    if (button != nullptr)
        assignReference(mForward, new CScrollHistoryItem(this, button, CScrollHistoryItem::eForward));
    updateHistoryButtons();
}

void CUIFHTMLPanel::setHistoryBackButton(CUIFButton* button)
{
    // Same order as for the forward button: detach, unregister, then drop the reference.
    if (mBack != nullptr) {
        mBack->detach();
        if (CUIFButton* old = mBack->getButton())
            old->removeActionCB(mBack);
    }
    dropReference(mBack);
    if (button != nullptr)
        assignReference(mBack, new CScrollHistoryItem(this, button, CScrollHistoryItem::eBack));
    updateHistoryButtons();
}

void CUIFHTMLPanel::clearHistory()
{
    // The page on display stays; only the way back and forward is forgotten.
    mHistory.clear();
    mHistoryIndex = -1;
    updateHistoryButtons();
}

void CUIFHTMLPanel::moveInHistory(CScrollHistoryItem::EDirection direction)
{
    const std::int32_t target = mHistoryIndex + (direction == CScrollHistoryItem::eForward ? 1 : -1);
    if (target < 0 || target >= static_cast<std::int32_t>(mHistory.size()))
        return;
    const std::string page = mHistory[static_cast<std::size_t>(target)];
    // Without recording, the list stays whole and the entries ahead survive a step back. The index
    // is therefore moved here and not by loadPage.
    loadPage(page.c_str(), false);
    mHistoryIndex = target;
    updateHistoryButtons();
}

void CUIFHTMLPanel::updateHistoryButtons()
{
    // With three pages and index 1 both directions are possible; at index 0 only forward is, at
    // index 2 only back.
    const bool back = mHistoryIndex > 0;
    const bool forward = mHistoryIndex >= 0 && mHistoryIndex + 1 < static_cast<std::int32_t>(mHistory.size());
    for (CScrollHistoryItem* binding : { mBack, mForward }) {
        if (binding == nullptr || binding->getButton() == nullptr)
            continue;
        CUIFPresentationModel* model = binding->getButton()->getPresentationModel();
        if (model == nullptr)
            continue;
        const bool possible = binding->getDirection() == CScrollHistoryItem::eForward ? forward : back;
        // Both buttons show as soon as one direction is possible, and the other is merely
        // disabled. With a single page or none, both are hidden.
        model->setVisible(back || forward);
        if (back || forward)
            model->setEnabled(possible);
    }
}

void CUIFHTMLPanel::followLink(CUIFHTMLItem* item, const PegPoint&)
{
    // The hit item is usually the text inside the link, so the search climbs to the nearest item
    // with an href.
    CUIFHTMLItem* linked = item != nullptr ? item->findWithAttribute("href") : nullptr;
    if (linked == nullptr)
        return;
    // A copy, because loadPage deletes the items this text comes from.
    const std::string link = linked->getAttribute("href");
    runGlobalClickListeners(this);
    const PegPoint at = screenPosition(linked);
    mWaitPoint = PegPoint { at.x + linked->getWidth() / 2, at.y + linked->getHeight() / 2 };
    redraw(true);
    // Cleared straight after the redraw, so later draws come without the wait image.
    mWaitPoint = PegPoint { 0, 0 };
    const std::size_t script = link.find("script://");
    if (script != std::string::npos) {
        if (IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance())
            factory->runScript(link.c_str() + script + std::strlen("script://"));
        // No page is loaded on this path, so the wait image has to be painted over here.
        redraw(false);
        return;
    }
    loadPage(link.c_str(), true);
}

int CUIFHTMLPanel::message(const PegMessage& msg)
{
    switch (msg.type) {
    case PegMessage::show: {
        // The base class handles the message first, since loadPage builds the page only if the
        // panel already counts as shown.
        const int result = CUIFPanel::message(msg);
        onShow();
        return result;
    }
    case PegMessage::hide: {
        const int result = CUIFPanel::message(msg);
        onHide();
        return result;
    }
    case PegMessage::pointerDown:
        gDragging = false;
        return CUIFPanel::message(msg);
    case PegMessage::pointerUp: {
        const int result = CUIFPanel::message(msg);
        if (mDocument && !gDragging) {
            CUIFHTMLItem* item = mDocument->hitTest(msg.point);
            // An item that uses the click itself, by answering true, keeps the link from being
            // followed.
            if (item == nullptr || !item->onClick(msg.point))
                followLink(item, msg.point);
        }
        return result;
    }
    case PegMessage::pointerMove: {
        const int result = CUIFPanel::message(msg);
        if (msg.data == 1 && mDocument) {
            const int dx = msg.movementX();
            const int dy = msg.movementY();
            CUIFHTMLItem* item = mDocument->hitTest(msg.point);
            if (item == nullptr || !item->onDrag(1, msg.point, dx, dy)) {
                CUIFDefaultValueModel* scroll = getContentScrollModel();
                // The content follows the pointer: at value 100 a move down by 12 gives 88, kept
                // within the model's range.
                const float value = std::max(scroll->getMin(), std::min(scroll->getMax(), scroll->getValue() - dy));
                scroll->setValue(value);
            }
            // Moves of up to 5 pixels, measured per message, still count as a click. Sideways
            // movement does not matter.
            if (std::abs(dy) > 5)
                gDragging = true;
        }
        return result;
    }
    default:
        return CUIFPanel::message(msg);
    }
}

void CUIFHTMLPanel::onShow()
{
    CUIFPresentationModel* model = getPresentationModel();
    if (model == nullptr)
        return;
    // A help id takes precedence over the model's text. It adds to the existing history, while the
    // text path below starts a new one.
    if (const char* help = model->getHelpId()) {
        loadPage(completePageName(help).c_str(), true);
        return;
    }
    IUIFTextProvider* provider = model->getTextProvider();
    const char* text = provider != nullptr ? provider->getText() : nullptr;
    if (text == nullptr)
        return;
    mHistory.clear();
    mHistoryIndex = -1;
    // loadPage ignores the page that is already current, so the name is cleared to force the load.
    mCurrentPage.clear();
    loadPage(text, true);
}

void CUIFHTMLPanel::onHide()
{
    mDocument.reset();
    // Read before the clearing below. The panel falls back to the first page of its history: a, b,
    // c becomes just a, with index 0.
    const std::string start = !mHistory.empty() ? mHistory.front() : mCurrentPage;
    mCurrentPage.clear();
    mHistory.clear();
    mHistoryIndex = -1;
    loadPage(start.c_str(), true);
}

void CUIFHTMLPanel::modelChanged()
{
    CUIFPresentationModel* model = getPresentationModel();
    if (model != nullptr && isShown()) {
        if (const char* help = model->getHelpId()) {
            loadPage(completePageName(help).c_str(), true);
        } else if (IUIFTextProvider* provider = model->getTextProvider()) {
            const char* text = provider->getText();
            // The comparison keeps a model change that names the current page from wiping the
            // history.
            if (text != nullptr && completePageName(text) != mCurrentPage) {
                mHistory.clear();
                mHistoryIndex = -1;
                mCurrentPage.clear();
                loadPage(text, true);
            }
        }
    }
    // Runs in every case, also while the panel is hidden or has no model.
    CUIFPanel::modelChanged();
}

} // namespace UIF

/*
 * Runs the context help overlay, from opening it to turning a touch into a help page. show
 * registers the dialog in gActive, which the static calls work on and which is cleared when the
 * content is removed or the dialog destroyed. A touch is resolved by walking the things beside and
 * below the overlay in the tree, and the id found is handed to the window as a page.
 */
#include "ui/uif/cuifcontexthelpdialog.h"

#include <string>

#include "peg/PegMessage.h"
#include "peg/PegScreen.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifwincontexthelp.h"

namespace UIF {

namespace {

    constexpr const char* kSource = "cuifcontexthelpdialog";
    constexpr std::int32_t kNoWindowLine = 32;
    constexpr std::int32_t kNoRootLine = 166;

    // The open dialog or null; it does not own the dialog.
    CUIFContextHelpDialog* gActive = nullptr;

    // The help id of the last touch; it lives for the run, as the page model
    // borrows it.
    std::string& helpIdBuffer()
    {
        static auto* buffer = new std::string();
        return *buffer;
    }

    // Runs while the base class is being constructed, before mWindow is set, so it must take the
    // window as an argument.
    CUIFWidget* layoutOf(IUIFWinContextHelp* window)
    {
        if (window == nullptr) {
            TCSI::assertFailed(kSource, kNoWindowLine);
            return nullptr;
        }
        return window->getLayout();
    }

} // namespace

CUIFContextHelpDialog::CUIFContextHelpDialog(IUIFWinContextHelp* window)
    : CUIFDialog(layoutOf(window), CUnchecked {})
    , mWindow(window)
{
}

CUIFContextHelpDialog::~CUIFContextHelpDialog()
{
    // A dialog that was never the active one may be deleted while another is open, and must not
    // unregister that one.
    if (gActive == this)
        gActive = nullptr;
    delete mWindow;
}

CUIFContextHelpDialog* CUIFContextHelpDialog::getActive() { return gActive; }

bool CUIFContextHelpDialog::show(PegThing* root)
{
    if (gActive == nullptr) {
        if (root == nullptr) {
            TCSI::assertFailed(kSource, kNoRootLine);
            return false;
        }
        // Set before open, so getActive already answers this dialog while it is being opened.
        gActive = this;
        // Nothing below is hidden: the screen stays visible under it.
        open(root, false);
        return true;
    }
    closeActive();
    // The dialog frees itself, so it must come from new, and no member may be touched after this
    // line.
    delete this;
    return false;
}

void CUIFContextHelpDialog::closeActive()
{
    if (gActive == nullptr || gActive->mWindow == nullptr)
        return;
    // Only a layout that is still a child of the active dialog is destroyed; a detached one is
    // left alone.
    if (CUIFWidget* layout = gActive->mWindow->getLayout()) {
        if (layout->parent() == gActive)
            gActive->destroy(layout);
    }
}

void CUIFContextHelpDialog::onContentRemoved()
{
    // Given up before the base class handles the removal, so getActive no longer answers this
    // dialog during that call.
    if (gActive == this)
        gActive = nullptr;
    CUIFDialog::onContentRemoved();
}

void CUIFContextHelpDialog::draw()
{
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr)
        return;
    screen->beginDraw(this);
    // Only the content is painted and no ground of its own, which keeps the screen beneath
    // visible. endDraw must follow beginDraw even when nothing is shown.
    if (isShown()) {
        if (PegThing* content = getContent())
            content->draw();
    }
    screen->endDraw();
}

int CUIFContextHelpDialog::message(const PegMessage& msg)
{
    if (msg.type != PegMessage::pointerDown)
        return CUIFDialog::message(msg);
    CUIFWidget::runGlobalClickListeners(nullptr);
    std::string& helpId = helpIdBuffer();
    helpId.clear();
    // In mode 1 a touch picks no page, though the global click listeners have already run.
    if (mWindow == nullptr || mWindow->getModeModel()->getValue() == 1.0F)
        return 0;
    // A hit goes down to the first child, a miss on to the next sibling, and there is no way back
    // up. A deeper id overwrites a shallower one, and a widget without an id keeps what was found:
    // a button without one in a panel with id A gives A.
    PegThing* at = parent() != nullptr ? parent()->first() : nullptr;
    while (at != nullptr) {
        if (at != this && at->outerRect().contains(msg.point)) {
            if (at->getType() == typeWidget) {
                if (const char* id = static_cast<CUIFWidget*>(at)->getHelpId())
                    helpId = id;
            }
            at = at->first();
        } else {
            at = at->next();
        }
    }
    if (PegThing* below = next())
        below->message(PegMessage(PegMessage::hide, below));
    mWindow->showPage(helpId.empty() ? kDefaultPage : helpId.c_str());
    return 0;
}

} // namespace UIF

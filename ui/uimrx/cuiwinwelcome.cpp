/*
 * Puts up the start-up screen's widget tree and takes it down again. The builder gets the window
 * itself as binder and asks it for the status model and the enter-initial-mode action; other
 * bindings get null. mRoot is the state that build and close share: it is set just while a tree is
 * up, which makes a second build or close harmless.
 */
#include "ui/uimrx/cuiwinwelcome.h"

#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/uicutiltrace.h"
#include "peg/PegScreen.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

CUIWinWelcome::~CUIWinWelcome() { close(); }

void CUIWinWelcome::buildLayout(PegThing* parent)
{
    if (mRoot != nullptr)
        return;
    mRoot = buildWelcome(*this);
    if (parent != nullptr)
        UIF::CUIFDialog::addBelowDialogs(parent, mRoot);
}

void CUIWinWelcome::close()
{
    if (mRoot == nullptr)
        return;
    // Redrawn with the next paint, not at once.
    if (PegScreen* screen = PegThing::screen())
        screen->invalidate(mRoot->outerRect());
    // mRoot is cleared before the widgets go, so a close called during the teardown returns at
    // once. The rectangle was read above, while the root still existed.
    UIF::CUIFWidget* root = std::exchange(mRoot, nullptr);
    UICUtil::traceText(TCSI::eTraceInfo, "CUIWinWelcome: closes");
    if (PegThing::presentationManager() != nullptr)
        root->destroy(root);
    else
        delete root;
}

UIF::CUIFValueModel* CUIWinWelcome::getBoundValueModel(std::int32_t binding)
{
    return binding == welcome::eAppStatus ? getAppStatusModel() : nullptr;
}

UIF::IUIFActionCB* CUIWinWelcome::getBoundAction(std::int32_t binding)
{
    return binding == welcome::eEnterInitialMode ? getEnterInitialModeAction() : nullptr;
}

} // namespace UIMRX

/*
 * Opens and closes a popup's widget tree: the tree is wrapped in a dialog, and the shown flag
 * guards against a second opening or closing.
 */
#include "ui/uicutil/cuipopuptree.h"

#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifwidget.h"

namespace UICUtil {

void CUIPopupTree::begin()
{
    playBeepType(0);
    mShown = true;
}

void CUIPopupTree::present(UIF::CUIFWidget* root, PegThing* parent, bool modal)
{
    // Stored before showModal blocks, so that a close during the modal run finds the tree.
    mRoot = root;
    if (mRoot == nullptr)
        return;
    auto* dialog = new UIF::CUIFDialog(mRoot);
    if (!modal) {
        dialog->show(parent);
        return;
    }
    dialog->showModal(parent);
    // However the dialog closed, it took the tree with it.
    mShown = false;
    mRoot = nullptr;
}

void CUIPopupTree::close()
{
    if (!mShown)
        return;
    mShown = false;
    if (mRoot != nullptr)
        mRoot->destroyLater();
    mRoot = nullptr;
}

} // namespace UICUtil

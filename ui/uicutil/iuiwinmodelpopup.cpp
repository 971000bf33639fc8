#include "ui/uicutil/iuiwinmodelpopup.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uicutil/uicutilscreen.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/cuifwidget.h"

namespace UICUtil {

IUIWinModelPopup::IUIWinModelPopup(UIF::CUIFValueModel* model, const char* source, std::int32_t line)
    : mModel(model)
{
    if (mModel == nullptr) {
        TCSI::assertFailed(source, line);
        return;
    }
    mModel->addRef();
    mModel->addListener(this);
}

IUIWinModelPopup::~IUIWinModelPopup()
{
    close();
    if (mModel != nullptr) {
        mModel->removeListener(this);
        UIF::dropReference(mModel);
    }
}

void IUIWinModelPopup::open(bool modal)
{
    if (mShown)
        return;
    playBeepType(0);
    mShown = true;
    mRoot = buildLayout();
    if (mRoot == nullptr)
        return;
    auto* dialog = new UIF::CUIFDialog(mRoot);
    if (!modal) {
        dialog->show(getScreenRoot());
        return;
    }
    dialog->showModal(getScreenRoot());
    // However the dialog closed, it took the tree with it.
    mShown = false;
    mRoot = nullptr;
}

void IUIWinModelPopup::close()
{
    if (!mShown)
        return;
    mShown = false;
    if (mRoot != nullptr)
        mRoot->destroyLater();
    mRoot = nullptr;
}

} // namespace UICUtil

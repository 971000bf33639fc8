#include "ui/uicutil/iuiwinmodelpopup.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/uicutilscreen.h"
#include "ui/uif/cuifvaluemodel.h"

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
    mTree.open([this] { return buildLayout(); }, getScreenRoot(), modal);
}

void IUIWinModelPopup::showWhile(bool wanted, bool modal)
{
    if (isShown() && !wanted)
        close();
    else if (!isShown() && wanted)
        open(modal);
}

void IUIWinModelPopup::close() { mTree.close(); }

} // namespace UICUtil

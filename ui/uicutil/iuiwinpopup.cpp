#include "ui/uicutil/iuiwinpopup.h"

#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uicutil/uicutilscreen.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifwidget.h"

namespace UICUtil {

IUIWinPopup::IUIWinPopup(bool staysUnderSecurity)
    : mStaysUnderSecurity(staysUnderSecurity)
{
    // The popup holds its own action part: layouts add and drop theirs.
    UICI::IUIAction::addRef();
}

IUIWinPopup::~IUIWinPopup()
{
    close();
    UICI::IUIAction::release();
}

UICI::CUIParamAdapter* IUIWinPopup::getParamAdapter(std::int32_t id) { return mParameters.getParamAdapter(id); }

void IUIWinPopup::show(PegThing* parent)
{
    if (mShown || (mSecurityActive && !mStaysUnderSecurity))
        return;
    playBeepType(0);
    mShown = true;
    mRoot = buildLayout();
    if (mRoot != nullptr) {
        auto* dialog = new UIF::CUIFDialog(mRoot);
        dialog->show(parent);
    }
}

void IUIWinPopup::close()
{
    if (!mShown)
        return;
    mShown = false;
    if (mRoot != nullptr)
        mRoot->destroyLater();
    mRoot = nullptr;
}

void IUIWinPopup::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (mShown)
        close();
    else
        show(getScreenRoot());
}

void IUIWinPopup::onMessage(const USSI::CMsgUSSSet& message)
{
    mSecurityActive = message.mActivate;
    if (mSecurityActive && !mStaysUnderSecurity)
        close();
}

} // namespace UICUtil

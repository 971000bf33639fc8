/*
 * Opens and closes one popup tree by three routes: its own action, which toggles, direct calls,
 * and the security message, which closes a popup that gives way and blocks later shows until
 * security is reported off.
 */
#include "ui/uicutil/iuiwinpopup.h"

#include "ui/uicutil/uicutilscreen.h"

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
    if (mSecurityActive && !mStaysUnderSecurity)
        return;
    mTree.open([this] { return buildLayout(); }, parent, false);
}

void IUIWinPopup::close() { mTree.close(); }

void IUIWinPopup::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (isShown())
        close();
    else
        show(getScreenRoot());
}

void IUIWinPopup::onMessage(const USSI::CMsgUSSSet& message)
{
    // Recorded even for a popup that stays, so isSecurityActive answers for both kinds.
    mSecurityActive = message.mActivate;
    if (mSecurityActive && !mStaysUnderSecurity)
        close();
}

} // namespace UICUtil

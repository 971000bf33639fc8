/*
 * Sends one of three machine messages when an action runs. The factory methods fix the kind, and
 * for a mode change also its two numbers, when they make the action; doAction then only picks the
 * sender that matches the kind.
 */
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"

namespace UICUtil {

using CMode = CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode;

CMode::CUIActionInvokeSYMMode(EKind kind, std::int32_t runMode, std::int32_t subMode)
    : mKind(kind)
    , mRunMode(runMode)
    , mSubMode(subMode)
{
}

void CMode::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    switch (mKind) {
    case eChangeMode:
        MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender::send(mRunMode, mSubMode);
        break;
    case ePreviousSystemMode:
        MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeSender::send();
        break;
    case ePreviousRunMode:
        MACI::CMsgMACChangeToPreviousRunMode::CMsgMACChangeToPreviousRunModeSender::send();
        break;
    // An action of this kind runs without sending anything.
    case eNone:
        break;
    }
}

UICI::IUIAction* CUIActionInvokeSYMModeFactory::createModeAction(std::int32_t runMode, std::int32_t subMode)
{
    return new CMode(eChangeMode, runMode, subMode);
}

UICI::IUIAction* CUIActionInvokeSYMModeFactory::createPreviousSystemModeAction()
{
    // Both mode numbers stay at their default 0; doAction does not read them for this kind.
    return new CMode(ePreviousSystemMode);
}

UICI::IUIAction* CUIActionInvokeSYMModeFactory::createPreviousRunModeAction() { return new CMode(ePreviousRunMode); }

} // namespace UICUtil

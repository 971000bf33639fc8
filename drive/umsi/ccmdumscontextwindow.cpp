#include "drive/umsi/ccmdumscontextwindowreached.h"
#include "drive/umsi/ccmdumscontextwindowregister.h"

#include "drive/umsi/cumssessioncontext.h"
#include "messaging/cmdi/ccmdsession.h"

namespace UMSI {

void CCmdUMSContextWindowRegister::doExecute()
{
    getSessionContext<CUMSCmdWindowContext>(*getSession()).registerContextWindow(mWindowName, mRegister);
    notifySuccessful();
}

CCmdUMSContextWindowReached::~CCmdUMSContextWindowReached() { leaveContext(); }

void CCmdUMSContextWindowReached::leaveContext()
{
    if (mContext != nullptr)
        mContext->clearCallback(this);
    mContext = nullptr;
}

void CCmdUMSContextWindowReached::doExecute()
{
    mContext = &getSessionContext<CUMSCmdWindowContext>(*getSession());
    mContext->setCallback(this);
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdUMSContextWindowReached::onContextWindow(bool inWindow)
{
    if (!isRunning() || inWindow != mInWindow)
        return;
    leaveContext();
    notifySuccessful();
}

void CCmdUMSContextWindowReached::onTimeout()
{
    leaveContext();
    notifyFailed();
}

} // namespace UMSI

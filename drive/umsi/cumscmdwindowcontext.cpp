#include "drive/umsi/cumscmdwindowcontext.h"

#include "messaging/cmdi/ccmdsession.h"

namespace UMSI {

CUMSCmdWindowContext& CUMSCmdWindowContext::of(CMDI::CCmdSession& session)
{
    auto* context = session.findContext<CUMSCmdWindowContext>();
    if (context == nullptr) {
        context = new CUMSCmdWindowContext();
        session.addContext(context);
    }
    return *context;
}

void CUMSCmdWindowContext::registerContextWindow(const std::string& windowName, bool doRegister)
{
    if (doRegister)
        registerWindow(windowName, 0);
    else
        unregisterWindow(windowName);
}

void CUMSCmdWindowContext::clearCallback(const IUMSCmdWindowContextCB* callback)
{
    if (mCallback == callback)
        mCallback = nullptr;
}

void CUMSCmdWindowContext::onMessage(const CMsgUMSPositionWindowReached& message)
{
    if (mCallback != nullptr)
        mCallback->onContextWindow(message.mInWindow);
}

} // namespace UMSI

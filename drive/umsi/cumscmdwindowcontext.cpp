/*
 * Passes window messages on to one command's callback, if one is set.
 */
#include "drive/umsi/cumscmdwindowcontext.h"

namespace UMSI {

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

/*
 * Sends a shared move request and keeps the state of its latest result.
 */
#include "drive/umsi/cumscmdcontext.h"

namespace UMSI {

void CUMSCmdContext::sendMoveToWindow(
    const std::string& windowName, bool softStop, std::int32_t direction, std::uint32_t rotations, std::uint32_t speed)
{
    mRequestId = static_cast<std::int32_t>(send(windowName, softStop, direction, rotations, speed));
}

void CUMSCmdContext::clearCallback(const IUMSCmdContextCB* callback)
{
    if (mCallback == callback)
        mCallback = nullptr;
}

void CUMSCmdContext::onMessage(const CMsgUMSResult& message)
{
    // After request 8 follows request 7, a late result for 7 is dropped.
    if (message.mId != mRequestId)
        return;
    // Stored before the callback, which can then read the new values through the getters.
    mLeft = message.mLeft;
    mReason = message.mReason;
    mState = message.mState;
    if (mCallback != nullptr)
        mCallback->onContextResult(mState, mReason);
}

} // namespace UMSI

/*
 * Passes a message on only when it reports entering the watched window and a callback is set.
 */
#include "asl/asl/cpositionnotification.h"

#include "asl/asl/ipositionnotificationcb.h"

namespace ASL {

void CPositionNotification::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (message.mInWindow && message.getWindowName() == mWindowName && mCallback != nullptr)
        mCallback->onPositionNotification(mId);
}

} // namespace ASL

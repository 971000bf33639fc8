#include "drive/ums/cdisablestartmanager.h"

namespace UMS {

void CDisableStartManager::onMessage(const UMSI::CMsgUMSDisableStart& message)
{
    mDisabled = message.mSet;
    if (message.mSet)
        send(mStarted ? 1 : 0, static_cast<std::int32_t>(message.getSequenceNumber()));
}

bool CDisableStartManager::checkStart()
{
    if (!mDisabled)
        mStarted = true;
    return mDisabled;
}

} // namespace UMS

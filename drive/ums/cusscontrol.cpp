/*
 * Turns requests into on and off messages to the security, sending on only once per claim and off
 * whenever a request is refused or a claim released.
 */
#include "drive/ums/cusscontrol.h"

#include "drive/ussi/cmsgussstate.h"

namespace UMS {

bool CUSSControl::request(bool hold)
{
    if (!USSI::CMsgUSSState::getLastActive()) {
        USSI::CMsgUSSSet::sendMsgUSSSet(*this, false);
        mRequested = false;
        mHold = false;
        return false;
    }
    mHold = hold;
    if (!mRequested) {
        USSI::CMsgUSSSet::sendMsgUSSSet(*this, true);
        mRequested = true;
    }
    return true;
}

void CUSSControl::release()
{
    if (mHold)
        return;
    USSI::CMsgUSSSet::sendMsgUSSSet(*this, false);
    mRequested = false;
}

void CUSSControl::withdraw()
{
    // The hold has to be cleared first, since release() returns early on a held claim.
    mHold = false;
    release();
}

} // namespace UMS

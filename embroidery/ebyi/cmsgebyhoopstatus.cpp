/*
 * Keeps the last hoop position in two variables beside the message the channel keeps. Dispatch
 * writes them, the getters read them and resetLast sets them to zero.
 */
#include "embroidery/ebyi/cmsgebyhoopstatus.h"

#include "frame/bti/cscopedlock.h"

namespace EBYI {

namespace {

    // Guarded by the channel's lock.
    std::int32_t gLastX = 0;
    std::int32_t gLastY = 0;

} // namespace

bool CMsgEBYHoopStatus::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    gLastX = mPosInHoopX;
    gLastY = mPosInHoopY;
    return IMessage::dispatchToReceivers(receivers, target);
}

MMU::CRcPtr<const CMsgEBYHoopStatus> CMsgEBYHoopStatus::getLastMessage()
{
    BTI::CScopedLock guard(channel().getLock());
    return dynamic_cast<const CMsgEBYHoopStatus*>(channel().getKeptMessage());
}

// X and Y are read under separate locks. A caller that needs a matching pair takes both from one
// getLastMessage result.
std::int32_t CMsgEBYHoopStatus::getLastPosInHoopX()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastX;
}

std::int32_t CMsgEBYHoopStatus::getLastPosInHoopY()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastY;
}

void CMsgEBYHoopStatus::resetLast()
{
    channel().clearKeptMessage();
    BTI::CScopedLock guard(channel().getLock());
    gLastX = 0;
    gLastY = 0;
}

} // namespace EBYI

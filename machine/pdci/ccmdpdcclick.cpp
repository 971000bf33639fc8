#include "machine/pdci/ccmdpdcclick.h"

#include "frame/mmu/cuntypedmempool.h"
#include "trace/tcsi/tracetypes.h"

#include <string>

namespace PDCI {

void CCmdPDCClick::doExecute()
{
    mWaitedMs = 0;
    tryClick();
}

void CCmdPDCClick::onTimeout() { tryClick(); }

bool CCmdPDCClick::deliver(std::int32_t action)
{
    bool delivered = false;
    sendMessage(
        CMsgPDCPointingStateChanged::create(true, action, mButton, mPositionX, mPositionY), nullptr, &delivered);
    return delivered;
}

void CCmdPDCClick::tryClick()
{
    // The press and the release each take a block; both must leave the pool
    // above its low mark, so that it neither drops one nor raises its alarm.
    MMU::CUntypedMemPool* pool = CMsgPDCPointingStateChanged::getPool();
    if (pool != nullptr && pool->getFreeCount() < pool->getLowMark() + 3) {
        if (mWaitedMs < kRoomWaitMs) {
            mWaitedMs += kRetryMs;
            startTimeout(kRetryMs);
            return;
        }
        trace("click at " + std::to_string(mPositionX) + ", " + std::to_string(mPositionY)
                + " not sent: the pointing messages are not taken",
            TCSI::eTraceError);
        notifyFailed();
        return;
    }
    if (!deliver(CMsgPDCPointingStateChanged::ePressed) || !deliver(CMsgPDCPointingStateChanged::eReleased)) {
        trace("click at " + std::to_string(mPositionX) + ", " + std::to_string(mPositionY) + " not delivered",
            TCSI::eTraceError);
        notifyFailed();
        return;
    }
    notifySuccessful();
}

} // namespace PDCI

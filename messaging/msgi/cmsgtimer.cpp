#include "messaging/msgi/cmsgtimer.h"

#include "frame/ossi/iosservicemgr.h"
#include "messaging/msgi/ctimercbmgr.h"
#include "messaging/msgi/msgiassert.h"

namespace MSGI {

void CMsgTimer::describe(SERI::ISerContext&) { reportAssertion("cmsgtimer", 475); }

IMsgChannel* CMsgTimer::getChannel() const
{
    reportAssertion("cmsgtimer", 449);
    return nullptr;
}

CMsgTimer::CMsgTimerReceiver::~CMsgTimerReceiver()
{
    stopTimer();
    // The tick event goes with this object, before the thread record that
    // would purge it.
    if (mInFlight.load(std::memory_order_acquire))
        getThreadRecord().withdraw(mTick);
}

void CMsgTimer::CMsgTimerReceiver::start(std::uint32_t milliseconds, bool singleShot, int assertLine)
{
    if (isArmed()) {
        reportAssertion("cmsgtimer", assertLine);
        return;
    }
    mSingleShot.store(singleShot, std::memory_order_release);
    mArming.fetch_add(1, std::memory_order_acq_rel);
    mSlot.store(CTimerCBMgr::getInstance().registerTimer(milliseconds, this), std::memory_order_release);
}

void CMsgTimer::CMsgTimerReceiver::startTimerOnce(std::uint32_t milliseconds) { start(milliseconds, true, 394); }

void CMsgTimer::CMsgTimerReceiver::startTimerCyclic(std::uint32_t milliseconds) { start(milliseconds, false, 409); }

void CMsgTimer::CMsgTimerReceiver::releaseSlot()
{
    const std::int16_t slot = mSlot.exchange(-1, std::memory_order_acq_rel);
    if (slot >= 0)
        CTimerCBMgr::getInstance().unregisterTimer(slot);
}

void CMsgTimer::CMsgTimerReceiver::stopTimer()
{
    if (!isArmed())
        return;
    mSingleShot.store(false, std::memory_order_release);
    releaseSlot();
}

std::int32_t CMsgTimer::CMsgTimerReceiver::getElapsedSinceTickUs() const
{
    std::uint64_t now = 0;
    OSSI::readHighResCounter(now);
    return OSSI::getCounterDifferenceUs(getLastTickTime(), now);
}

void CMsgTimer::CMsgTimerReceiver::receive(IMessage& message)
{
    if (isArmed() && mTickArming.load(std::memory_order_acquire) == mArming.load(std::memory_order_acquire)) {
        if (mSingleShot.exchange(false, std::memory_order_acq_rel))
            releaseSlot();
        // Only the timer table delivers here, and only its tick: the handler
        // needs no look-up through the message's type.
        onMessage(static_cast<const CMsgTimer&>(message));
    }
    mInFlight.store(false, std::memory_order_release);
}

} // namespace MSGI

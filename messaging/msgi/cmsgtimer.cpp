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

CMsgTimer::CMsgTimerReceiver::~CMsgTimerReceiver() { stopTimer(); }

void CMsgTimer::CMsgTimerReceiver::start(std::uint32_t milliseconds, bool singleShot, int assertLine)
{
    if (isArmed()) {
        reportAssertion("cmsgtimer", assertLine);
        return;
    }
    mSingleShot = singleShot;
    ++mArming;
    mSlot = CTimerCBMgr::getInstance().registerTimer(milliseconds, this);
}

void CMsgTimer::CMsgTimerReceiver::startTimerOnce(std::uint32_t milliseconds) { start(milliseconds, true, 394); }

void CMsgTimer::CMsgTimerReceiver::startTimerCyclic(std::uint32_t milliseconds) { start(milliseconds, false, 409); }

void CMsgTimer::CMsgTimerReceiver::stopTimer()
{
    if (!isArmed())
        return;
    mSingleShot = false;
    CTimerCBMgr::getInstance().unregisterTimer(mSlot);
    mSlot = -1;
}

std::int32_t CMsgTimer::CMsgTimerReceiver::getElapsedSinceTickUs() const
{
    std::uint64_t now = 0;
    OSSI::readHighResCounter(now);
    return OSSI::getCounterDifferenceUs(getLastTickTime(), now);
}

void CMsgTimer::CMsgTimerReceiver::receive(IMessage& message)
{
    if (isArmed() && mTickArming.load(std::memory_order_acquire) == mArming) {
        if (mSingleShot) {
            mSingleShot = false;
            CTimerCBMgr::getInstance().unregisterTimer(mSlot);
            mSlot = -1;
        }
        message.dispatchTo(*this);
    }
    mInFlight.store(false, std::memory_order_release);
}

} // namespace MSGI

#include "messaging/msgi/ctimercbmgr.h"

#include "frame/bti/cscopedlock.h"
#include "frame/ossi/iosservicemgr.h"
#include "messaging/msgi/cmytimerfactory.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/msgiassert.h"
#include "oxf/OMThread.h"
#include "oxf/OXF.h"

#include <algorithm>

namespace MSGI {

namespace {

    // The framework's tick timer factory, registered before main (the framework
    // takes the first one); it lives in this file so that every program that
    // uses message timers has it.
    CMyTimerFactory& gTimerFactory = CMyTimerFactory::getInstance();

} // namespace

CTimerCBMgr& CTimerCBMgr::getInstance()
{
    // The tick's pool first, so that the table goes before it at exit and can
    // still hand its tick back.
    CMsgTimer::getPool();
    static CTimerCBMgr table;
    return table;
}

void CTimerCBMgr::initSlots()
{
    CTimerCBMgr& table = getInstance();
    BTI::CScopedLock guard(table.mLock);
    table.linkSlots();
}

CTimerCBMgr::CTimerCBMgr()
{
    linkSlots();
    OMThread::addTickSource(&CTimerCBMgr::ticksAheadFor);
}

CTimerCBMgr::~CTimerCBMgr()
{
    OMThread::removeTickSource(&CTimerCBMgr::ticksAheadFor);
    if (mTimer != nullptr)
        mTimer->release();
}

void CTimerCBMgr::linkSlots()
{
    if (mLinked)
        return;
    for (std::uint8_t i = 0; i < kSlotCount; ++i)
        mNextFree[i] = static_cast<std::uint8_t>(i + 1);
    mFirstFree = 0;
    mFreeCount = kSlotCount;
    mActiveCount = 0;
    mLinked = true;
}

void CTimerCBMgr::setTickLength(std::uint16_t milliseconds)
{
    BTI::CScopedLock guard(mLock);
    mTickLength = milliseconds;
}

std::int16_t CTimerCBMgr::registerTimer(std::uint32_t milliseconds, CMsgTimer::CMsgTimerReceiver* receiver)
{
    if (receiver == nullptr)
        return -1;
    BTI::CScopedLock guard(mLock);
    std::uint32_t ticks = mTickLength != 0 ? milliseconds / mTickLength : milliseconds;
    if (ticks > kMaxTicks) {
        reportAssertion("ctimercbmgr", 90);
        ticks = kMaxTicks;
    }
    if (ticks == 0)
        ticks = 1;

    if (mTimer == nullptr) {
        mTimer = CMsgTimer::create(true);
        if (mTimer != nullptr)
            mTimer->addRef();
    }
    if (mFreeCount == 0) {
        reportAssertion("ctimercbmgr", 118);
        return -1;
    }
    std::uint8_t index = mFirstFree;
    mFirstFree = mNextFree[index];
    --mFreeCount;
    if (receiver->mTick.getMessage() == nullptr)
        receiver->mTick.setMessage(mTimer);
    CSlot& slot = mSlots[index];
    slot.receiver = receiver;
    slot.thread = receiver->getThreadRecord().getThread();
    slot.period = static_cast<std::uint16_t>(ticks);
    slot.dueTick = mTickCount + ticks;
    slot.arming = receiver->mArming.load(std::memory_order_acquire);
    mActive[mActiveCount++] = index;
    // The framework's tick pauses while nothing counts on it: the first armed
    // message timer keeps it running until the last one goes.
    if (mActiveCount == 1)
        OXF::holdTick();
    return index;
}

void CTimerCBMgr::unregisterTimer(std::int16_t index)
{
    if (index < 0 || index >= kSlotCount)
        return;
    BTI::CScopedLock guard(mLock);
    auto end = mActive.begin() + mActiveCount;
    auto it = std::find(mActive.begin(), end, static_cast<std::uint8_t>(index));
    // Only an active slot goes back: pushing a free one twice would link the
    // free list into a loop.
    if (it == end)
        return;
    *it = mActive[mActiveCount - 1];
    --mActiveCount;
    if (mActiveCount == 0)
        OXF::releaseTick();
    mSlots[index] = CSlot {};
    mNextFree[index] = mFirstFree;
    mFirstFree = static_cast<std::uint8_t>(index);
    ++mFreeCount;
}

unsigned CTimerCBMgr::ticksAheadFor(const OMThread& t)
{
    if (!IMsgChannel::isMessagingStarted())
        return 0;
    CTimerCBMgr& table = getInstance();
    BTI::CScopedLock guard(table.mLock);
    unsigned first = 0;
    for (std::uint8_t i = 0; i < table.mActiveCount; ++i) {
        const CSlot& slot = table.mSlots[table.mActive[i]];
        const unsigned ahead = slot.dueTick - table.mTickCount;
        if (slot.thread == &t && (first == 0 || ahead < first))
            first = ahead;
    }
    return first;
}

void CTimerCBMgr::tick()
{
    if (!IMsgChannel::isMessagingStarted())
        return;
    BTI::CScopedLock guard(mLock);
    if (mTimer == nullptr)
        return;
    ++mTickCount;
    // One reading for the tick: its deliveries are queued together.
    std::uint64_t now = 0;
    bool read = false;
    for (std::uint8_t i = 0; i < mActiveCount; ++i) {
        CSlot& slot = mSlots[mActive[i]];
        if (slot.dueTick != mTickCount)
            continue;
        slot.dueTick += slot.period;
        CMsgTimer::CMsgTimerReceiver* receiver = slot.receiver;
        if (receiver->mInFlight.load(std::memory_order_acquire))
            continue;
        receiver->mInFlight.store(true, std::memory_order_release);
        if (!read) {
            OSSI::readHighResCounter(now);
            read = true;
        }
        receiver->mLastTickTime.store(now, std::memory_order_release);
        receiver->mTickArming.store(slot.arming, std::memory_order_release);
        // A refused tick is not on its way: the next expiry tries again.
        // Through the stored record: the receiver's owner may be destroying
        // it right now, and the way to the virtual base reads the vptr.
        IMsgReceiverThread& record = receiver->getThreadRecord();
        slot.thread = record.getThread();
        if (!record.deliver(receiver->mTick))
            receiver->mInFlight.store(false, std::memory_order_release);
    }
}

} // namespace MSGI

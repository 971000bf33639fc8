#pragma once

#include "frame/bti/cmutex.h"
#include "messaging/msgi/cmsgtimer.h"

#include <array>
#include <cstdint>

class OMThread;

namespace MSGI {

// The table of the 60 message timers of the process, counted down by the
// framework's tick on the timer thread. An expiry queues the receiver's own
// tick event, which carries the one shared CMsgTimer, unless that receiver's
// previous tick is still on its way, so a slow handler skips expiries instead
// of piling them up.
class CTimerCBMgr {
public:
    static constexpr std::uint8_t kSlotCount = 60;
    static constexpr std::uint8_t kNoSlot = kSlotCount;

    static CTimerCBMgr& getInstance();
    // Links the free slots; once, the later calls do nothing.
    static void initSlots();

    // The slot index, or -1 when all 60 are taken (an assertion).
    std::int16_t registerTimer(std::uint32_t milliseconds, CMsgTimer::CMsgTimerReceiver* receiver);
    void unregisterTimer(std::int16_t index);
    // Once per framework tick, after the framework's own tick handling.
    void tick();

    void setTickLength(std::uint16_t milliseconds);
    std::uint16_t getTickLength() const { return mTickLength; }
    // The longest time a timer holds (a longer one is an assertion).
    std::uint32_t getLongestMilliseconds() const { return kMaxTicks * (mTickLength != 0 ? mTickLength : 1u); }
    static constexpr std::uint32_t kMaxTicks = 0xFFFF;
    std::uint8_t getActiveCount() const { return mActiveCount; }
    std::uint8_t getFreeCount() const { return mFreeCount; }

    CTimerCBMgr(const CTimerCBMgr&) = delete;
    CTimerCBMgr& operator=(const CTimerCBMgr&) = delete;

private:
    CTimerCBMgr();
    ~CTimerCBMgr();
    void linkSlots();
    // The framework's tick source: the ticks until a slot of t expires.
    static unsigned ticksAheadFor(const OMThread& t);

    struct CSlot {
        CMsgTimer::CMsgTimerReceiver* receiver = nullptr;
        // The receiver's thread as of its last tick: a parking thread's look
        // at the table then reads no receiver.
        OMThread* thread = nullptr;
        std::uint16_t period = 0;
        // The tick it expires at: a tick writes only the slots that expire.
        std::uint32_t dueTick = 0;
        std::uint32_t arming = 0;
    };

    std::uint8_t mActiveCount = 0;
    std::uint8_t mFreeCount = kSlotCount;
    std::uint8_t mFirstFree = 0;
    std::array<CSlot, kSlotCount> mSlots {};
    // The free list lives beside the slots, not inside them.
    std::array<std::uint8_t, kSlotCount> mNextFree {};
    std::array<std::uint8_t, kSlotCount> mActive {};
    std::uint32_t mTickCount = 0; // counts on, wrapping
    std::uint16_t mTickLength = 5;
    CMsgTimer* mTimer = nullptr;
    bool mLinked = false;
    BTI::CMutex mLock;
};

} // namespace MSGI

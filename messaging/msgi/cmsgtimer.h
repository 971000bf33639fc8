#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "messaging/msgi/evmsgireceive.h"

#include <atomic>
#include <cstdint>

namespace MSGI {

class CTimerCBMgr;

// The tick of the message timers. One instance, shared by every timer and
// held by the timer table; it has no channel and is never published,
// serialised or traced.
class CMsgTimer : public CTypedMessage<CMsgTimer> {
public:
    static constexpr const char* kClassName = "CMsgTimer";
    static constexpr bool kHasChannel = false;

    // Embedded by a class that wants timeouts or periodic work on its own
    // thread: its handler onMessage(const CMsgTimer&) runs there.
    class CMsgTimerReceiver : public CTypedMsgReceiver<CMsgTimer> {
    public:
        // Stops the timer when armed.
        ~CMsgTimerReceiver() override;

        // Asserts and leaves a running timer unchanged when already armed.
        void startTimerOnce(std::uint32_t milliseconds);
        void startTimerCyclic(std::uint32_t milliseconds);
        void stopTimer();
        bool isArmed() const { return mSlot.load(std::memory_order_acquire) >= 0; }
        std::int16_t getSlot() const { return mSlot.load(std::memory_order_acquire); }
        bool isInFlight() const { return mInFlight.load(std::memory_order_acquire); }

        // When the last tick was queued, and µs since then (the watchdog
        // measures how long the thread took to take its tick).
        std::uint64_t getLastTickTime() const { return mLastTickTime.load(std::memory_order_acquire); }
        std::int32_t getElapsedSinceTickUs() const;

        // Disarms a single-shot timer before the handler runs (so that it
        // may arm it again); a tick of a timer stopped meanwhile, or of an
        // earlier arming, reaches no handler.
        void receive(IMessage& message) override;

    protected:
        CMsgTimerReceiver() = default;

    private:
        friend class CTimerCBMgr;
        void start(std::uint32_t milliseconds, bool singleShot, int assertLine);

        // Its owner may stop or start it from another thread than the one
        // its ticks run on: the slot is given back exactly once.
        void releaseSlot();

        std::atomic<bool> mSingleShot { false };
        std::atomic<bool> mInFlight { false };
        std::atomic<std::int16_t> mSlot { -1 };
        std::atomic<std::uint64_t> mLastTickTime { 0 };
        // Counts the armings; the table stamps each queued tick with the
        // arming it belongs to.
        std::atomic<std::uint32_t> mArming { 0 };
        std::atomic<std::uint32_t> mTickArming { 0 };
        // Queued again at each expiry while no earlier one is in flight.
        evMSGITimerTick mTick { this };
    };

    // Both assert: the timer tick is never serialised nor published.
    void describe(SERI::ISerContext& sink) override;
    IMsgChannel* getChannel() const override;
};

} // namespace MSGI

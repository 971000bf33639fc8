#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "frame/mmu/ctypedevent.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMEvent.h"
#include "oxf/OMReactive.h"

namespace THMI {
class IWorkingThread;
}

namespace TWD {

// Ends a parasite's watch: it stops its timer and enters Stopped. One is in
// flight per watched thread when a watchdog goes, so the pool grows with
// them.
class evTWDStop : public MMU::CTypedEvent<evTWDStop, 3001, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evTWDStop)
};

// Lives on the thread it watches: a cyclic message timer ticks it every
// half deadline, and a tick taken later than the deadline after it was
// queued means the thread was blocked or overloaded.
class CThreadParasite : public OMReactive, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    // Runs on the watchdog owner's thread; chart and timer go to the
    // watched thread.
    CThreadParasite(THMI::IWorkingThread* watchedThread, std::uint32_t deadlineMs);
    // A failed assertion unless in Stopped.
    ~CThreadParasite() override;

    // False once a tick came late, until the next rearm.
    bool isAlive() const { return mAlive.load(std::memory_order_acquire); }
    void rearm() { mAlive.store(true, std::memory_order_release); }

    // Hands the parasite to the framework and asks it to stop: it stops its
    // timer and is deleted on its own thread. When the watched thread takes
    // no more events, that is done at once here.
    void release();

    bool isStopped() const { return mStopped.load(std::memory_order_acquire); }
    THMI::IWorkingThread* getWatchedThread() const { return mWatchedThread; }
    std::uint32_t getDeadline() const { return mDeadline; }
    std::uint64_t getLastTick() const { return mLastTick.load(std::memory_order_acquire); }

    void onMessage(const MSGI::CMsgTimer& tick) override;

private:
    struct Chart;

    void stopWatching();

    const std::uint32_t mDeadline;
    THMI::IWorkingThread* const mWatchedThread;
    std::atomic<bool> mAlive { true };
    std::atomic<bool> mStopped { false };
    std::atomic<std::uint64_t> mLastTick { 0 };

    OMChartPtr<Chart> mChart;
};

} // namespace TWD

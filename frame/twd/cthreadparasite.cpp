/*
 * Detects a blocked thread by running a cyclic timer on it and measuring how long each tick waited
 * before it was handled. A late tick clears the alive flag, which stays cleared until rearm. The
 * flags and the last tick are atomic because the watchdog's side may read them from another
 * thread. To end, release posts a stop event, and the watched thread then stops the timer and
 * deletes the parasite.
 */
#include "frame/twd/cthreadparasite.h"

#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "frame/thmi/iworkingthread.h"
#include "oxf/OMChart.h"

namespace TWD {

namespace {

    std::uint64_t now()
    {
        std::uint64_t value = 0;
        OSSI::readHighResCounter(value);
        return value;
    }

} // namespace

// ROOT { Working (initial), Stopped }
struct CThreadParasite::Chart : OMChart<CThreadParasite, Chart> {
    using OMChart::OMChart;

    class CThreadParasite_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CThreadParasite_Working : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evTWDStop::kId)
                return OMTakeResult::NotConsumed;
            go(chart().stopped, [this] { o().stopWatching(); });
            // Handed to the framework by release(): deleted after this step.
            o().markTerminated();
            return OMTakeResult::Consumed;
        }
    };

    class CThreadParasite_Stopped : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CThreadParasite_ROOT root { *this };
    CThreadParasite_Working working { *this, root, OMInitial };
    CThreadParasite_Stopped stopped { *this, root };
};

CThreadParasite::CThreadParasite(THMI::IWorkingThread* watchedThread, std::uint32_t deadlineMs)
    : OMReactive(watchedThread != nullptr ? watchedThread->getThread() : nullptr)
    , mDeadline(deadlineMs)
    , mWatchedThread(watchedThread)
{
    ZEL_ASSERT(watchedThread != nullptr);
    mChart.make(*this);

    // The ticks are taken on the watched thread, like the chart's events.
    if (watchedThread != nullptr)
        MSGI::IMsgReceiverThread::setThread(watchedThread->getThread());
    // Two ticks per deadline: a deadline of 1000 ms gives one every 500 ms.
    startTimerCyclic(mDeadline / 2);
    mLastTick.store(now(), std::memory_order_release);
    const bool started = startBehavior();
    ZEL_ASSERT(started);
}

CThreadParasite::~CThreadParasite()
{
    ZEL_ASSERT(isStopped());
    if (isArmed())
        stopTimer();
}

void CThreadParasite::onMessage(const MSGI::CMsgTimer&)
{
    mLastTick.store(now(), std::memory_order_release);
    // Whole milliseconds, rounded down: with a deadline of 1000, a delay of 1000900 us counts as
    // 1000 and is still in time, 1001000 us is late.
    const std::int32_t delayMs = getElapsedSinceTickUs() / 1000;
    if (delayMs > static_cast<std::int64_t>(mDeadline))
        mAlive.store(false, std::memory_order_release);
}

void CThreadParasite::stopWatching()
{
    if (isArmed())
        stopTimer();
    mStopped.store(true, std::memory_order_release);
}

void CThreadParasite::release()
{
    // Set before the event is posted, because the watched thread may handle it and delete the
    // parasite at once. After a successful gen no member may be touched.
    setDeleteOnTerminate(true);
    if (gen(new evTWDStop()))
        return;
    // The watched thread takes no more events, so nothing runs on it that
    // could still reach the parasite.
    stopWatching();
    setDeleteOnTerminate(false);
    delete this;
}

} // namespace TWD

#include "oxf/OMOSFactory.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "oxf/OMThread.h"
#include "platform/os/Activity.h"
#include "platform/os/Clock.h"
#include "platform/os/Thread.h"
#include "platform/os/TimerService.h"

OMOSMutex::~OMOSMutex() = default;
OMOSEventFlag::~OMOSEventFlag() = default;
OMOSSemaphore::~OMOSSemaphore() = default;
OMOSMessageQueue::~OMOSMessageQueue() = default;
OMOSTimer::~OMOSTimer() = default;
bool OMOSTimer::suspend() { return false; }
std::int64_t OMOSTimer::resume() { return -1; }
OMOSThread::~OMOSThread() = default;
OMOSFactory::~OMOSFactory() = default;

namespace {

using platform::os::Clock;
using platform::os::kNoDeadline;
using platform::os::WaitQueue;

std::int64_t deadlineFor(int timeoutMs)
{
    return timeoutMs < 0 ? kNoDeadline : Clock::nowUs() + static_cast<std::int64_t>(timeoutMs) * 1000;
}

class Mutex final : public OMOSMutex {
public:
    void lock() override { m_.lock(); }
    void unlock() override { m_.unlock(); }

private:
    std::recursive_mutex m_;
};

class EventFlag final : public OMOSEventFlag {
public:
    void signal() override
    {
        std::lock_guard lk(m_);
        mSet = true;
        mQ.notifyOne();
    }
    void reset() override
    {
        std::lock_guard lk(m_);
        mSet = false;
    }
    bool wait(int timeoutMs) override
    {
        std::unique_lock lk(m_);
        if (!mQ.waitUntil(lk, deadlineFor(timeoutMs), [&] { return mSet; }))
            return false;
        mSet = false; // auto-reset: one signal, one wait
        return true;
    }

private:
    std::mutex m_;
    WaitQueue mQ;
    bool mSet = false;
};

class Semaphore final : public OMOSSemaphore {
public:
    Semaphore(long initial, long max)
        : mCount(initial < 0 ? 0 : initial)
        , mMax(max < 1 ? 1 : max)
    {
        if (mCount > mMax)
            mCount = mMax;
    }
    bool wait(int timeoutMs) override
    {
        std::unique_lock lk(m_);
        if (!mQ.waitUntil(lk, deadlineFor(timeoutMs), [&] { return mCount > 0; }))
            return false;
        --mCount;
        return true;
    }
    void signal() override
    {
        std::lock_guard lk(m_);
        if (mCount >= mMax)
            return;
        ++mCount;
        mQ.notifyOne();
    }

private:
    std::mutex m_;
    WaitQueue mQ;
    long mCount;
    long mMax;
};

class MessageQueue final : public OMOSMessageQueue {
public:
    MessageQueue(std::size_t capacity, bool grow)
        : mCapacity(capacity == 0 ? 1 : capacity)
        , mGrow(grow)
    {
    }
    bool put(void* message) override
    {
        std::lock_guard lk(m_);
        if (mItems.size() - mHead >= mCapacity) {
            if (!mGrow)
                return false;
            mCapacity *= 2;
        }
        mItems.push_back(message);
        mQ.notifyAll();
        return true;
    }
    void* get() override
    {
        std::lock_guard lk(m_);
        if (mHead == mItems.size())
            return nullptr;
        void* m = mItems[mHead++];
        if (mHead == mItems.size()) {
            mItems.clear();
            mHead = 0;
        }
        return m;
    }
    bool pend(int timeoutMs) override
    {
        std::unique_lock lk(m_);
        return mQ.waitUntil(lk, deadlineFor(timeoutMs), [&] { return mHead < mItems.size(); });
    }
    bool isEmpty() const override
    {
        std::lock_guard lk(m_);
        return mHead == mItems.size();
    }
    bool isFull() const override
    {
        std::lock_guard lk(m_);
        return !mGrow && mItems.size() - mHead >= mCapacity;
    }

private:
    mutable std::mutex m_;
    WaitQueue mQ;
    std::vector<void*> mItems;
    std::size_t mHead = 0;
    std::size_t mCapacity;
    bool mGrow;
};

// A periodic timer on the timer service that can pause. While it runs it is
// one service entry of its period; a pause removes it, and a resume that does
// not fall on the grid the timer started on first waits one shot for the next
// grid deadline (rounded up to the service's whole milliseconds), then runs
// the period from there. Every call goes through onTick or onShot, which
// count it, so that the destructor also waits for a call whose entry is
// already gone (the one that paused the timer, or the shot that handed over
// to the period). m_ is never held across the callback nor across a wait in
// the timer service.
class TickTimer final : public OMOSTimer {
public:
    TickTimer(unsigned periodMs, OMTickCallback cb, void* arg)
        : mPeriodMs(periodMs == 0 ? 1 : periodMs)
        , mCb(cb)
        , mArg(arg)
        , mOriginUs(Clock::nowUs())
    {
    }
    ~TickTimer() override
    {
        std::unique_lock lk(m_);
        mEnded = true;
        stop(lk);
    }
    bool start()
    {
        std::lock_guard lk(m_);
        mPeriodic = platform::os::TimerService::addPeriodic(mPeriodMs, &onTick, this);
        return mPeriodic != 0;
    }
    std::uint32_t getThreadId() const override { return platform::os::TimerService::threadId(); }
    bool setPriority(int osPriority) override { return platform::os::TimerService::setPriority(osPriority); }

    bool suspend() override
    {
        std::unique_lock lk(m_);
        stop(lk);
        return true;
    }

    std::int64_t resume() override
    {
        std::lock_guard lk(m_);
        const std::int64_t period = static_cast<std::int64_t>(mPeriodMs) * 1000;
        const std::int64_t now = Clock::nowUs();
        const std::int64_t phase = ((now - mOriginUs) % period + period) % period;
        const std::int64_t gap = period - phase; // 1 .. period µs
        if (mEnded || mShot != 0 || mPeriodic != 0)
            return now + gap;
        if (gap == period) {
            mPeriodic = platform::os::TimerService::addPeriodic(mPeriodMs, &onTick, this);
        } else {
            mShot = platform::os::TimerService::addPeriodic(
                static_cast<std::uint32_t>((gap + 999) / 1000), &onShot, this);
        }
        return now + gap;
    }

private:
    using Id = platform::os::TimerService::Id;

    // m_ held via lk. Removes the entries; off the callback it then waits for
    // a call in progress to end (from the callback itself it cannot).
    void stop(std::unique_lock<std::mutex>& lk)
    {
        const Id shot = mShot, periodic = mPeriodic;
        mShot = mPeriodic = 0;
        lk.unlock();
        platform::os::TimerService::remove(shot);
        platform::os::TimerService::remove(periodic);
        lk.lock();
        mIdle.wait(lk, [&] { return mCalls == 0 || mCaller == std::this_thread::get_id(); });
    }

    void enter()
    { // m_ held
        ++mCalls;
        mCaller = std::this_thread::get_id();
    }
    void leave()
    {
        // Notified under m_: once a waiter sees 0 it may destroy the timer.
        std::lock_guard lk(m_);
        --mCalls;
        mCaller = {};
        mIdle.notify_all();
    }

    static void onTick(void* self)
    {
        auto* t = static_cast<TickTimer*>(self);
        {
            std::lock_guard lk(t->m_);
            if (t->mEnded)
                return;
            t->enter();
        }
        {
            const OMThread::TickPosts posts;
            t->mCb(t->mArg);
        }
        t->leave();
    }

    // The shot onto the grid: from here on the plain period, then the tick it
    // stands for. A pause since it became due leaves mShot 0: no tick then.
    static void onShot(void* self)
    {
        auto* t = static_cast<TickTimer*>(self);
        {
            std::lock_guard lk(t->m_);
            if (t->mEnded || t->mShot == 0)
                return;
            platform::os::TimerService::remove(t->mShot); // from its own call: no wait
            t->mShot = 0;
            t->mPeriodic = platform::os::TimerService::addPeriodic(t->mPeriodMs, &onTick, t);
            t->enter();
        }
        {
            const OMThread::TickPosts posts;
            t->mCb(t->mArg);
        }
        t->leave();
    }

    const unsigned mPeriodMs;
    const OMTickCallback mCb;
    void* const mArg;
    const std::int64_t mOriginUs;
    std::mutex m_;
    std::condition_variable mIdle; // mCalls reached 0
    Id mShot = 0;
    Id mPeriodic = 0;
    int mCalls = 0;
    std::thread::id mCaller;
    bool mEnded = false;
};

class OsThread final : public OMOSThread {
public:
    OsThread(void (*body)(void*), void* arg, const char* name, std::size_t stackSize)
        : mBody(body)
        , mArg(arg)
        , mName(name ? name : "")
        , mStackSize(stackSize)
    {
    }
    void start() override
    {
        if (mStarted)
            return;
        mStarted = true;
        auto* rec = platform::os::Activity::prepareThread(mName.empty() ? "OMOSThread" : mName);
        platform::os::ThreadOptions options;
        options.name = mName;
        options.priority = mPriority;
        options.stackSize = mStackSize;
        auto body = mBody;
        void* arg = mArg;
        if (!mThread.start(
                [rec, body, arg] {
                    platform::os::Activity::adoptThread(rec);
                    body(arg);
                    platform::os::Activity::retireThread();
                },
                options)) {
            platform::os::Activity::discardPrepared(rec);
        }
    }
    bool setPriority(int osPriority) override
    {
        if (!platform::os::isValidThreadPriority(osPriority))
            return false;
        mPriority = osPriority;
        if (const auto id = mThread.osId())
            (void)platform::os::setThreadPriority(id, osPriority);
        return true;
    }
    std::uint32_t getOsId() const override { return mThread.osId(); }

private:
    void (*mBody)(void*);
    void* mArg;
    std::string mName;
    std::size_t mStackSize;
    int mPriority = 0;
    bool mStarted = false;
    platform::os::Thread mThread; // joins a finished body, detaches a running one
};

} // namespace

OMOSFactory* OMOSFactory::instance()
{
    static OMOSFactory factory;
    return &factory;
}

OMOSMutex* OMOSFactory::createMutex() { return new Mutex; }
OMOSEventFlag* OMOSFactory::createEventFlag() { return new EventFlag; }
OMOSSemaphore* OMOSFactory::createSemaphore(long initial, long max) { return new Semaphore(initial, max); }
OMOSMessageQueue* OMOSFactory::createMessageQueue(std::size_t capacity, bool grow)
{
    return new MessageQueue(capacity, grow);
}

OMOSTimer* OMOSFactory::createTickTimer(unsigned periodMs, OMTickCallback cb, void* arg)
{
    if (!cb)
        return nullptr;
    auto* timer = new TickTimer(periodMs, cb, arg);
    if (timer->start())
        return timer;
    delete timer;
    return nullptr;
}

OMOSThread* OMOSFactory::createThread(void (*body)(void*), void* arg, const char* name, std::size_t stackSize)
{
    return body ? new OsThread(body, arg, name, stackSize) : nullptr;
}

std::uint32_t OMOSFactory::getCurrentThreadId() { return platform::os::currentThreadId(); }

void OMOSFactory::delayCurrentThread(unsigned ms) { platform::os::sleepForUs(static_cast<std::int64_t>(ms) * 1000); }

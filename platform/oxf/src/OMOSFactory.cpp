#include "oxf/OMOSFactory.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

std::int64_t deadlineFor(int timeoutMs) {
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
  void signal() override {
    std::lock_guard lk(m_);
    set_ = true;
    q_.notifyOne();
  }
  void reset() override {
    std::lock_guard lk(m_);
    set_ = false;
  }
  bool wait(int timeoutMs) override {
    std::unique_lock lk(m_);
    if (!q_.waitUntil(lk, deadlineFor(timeoutMs), [&] { return set_; })) return false;
    set_ = false;   // auto-reset: one signal, one wait
    return true;
  }

private:
  std::mutex m_;
  WaitQueue q_;
  bool set_ = false;
};

class Semaphore final : public OMOSSemaphore {
public:
  Semaphore(long initial, long max) : count_(initial < 0 ? 0 : initial), max_(max < 1 ? 1 : max) {
    if (count_ > max_) count_ = max_;
  }
  bool wait(int timeoutMs) override {
    std::unique_lock lk(m_);
    if (!q_.waitUntil(lk, deadlineFor(timeoutMs), [&] { return count_ > 0; })) return false;
    --count_;
    return true;
  }
  void signal() override {
    std::lock_guard lk(m_);
    if (count_ >= max_) return;
    ++count_;
    q_.notifyOne();
  }

private:
  std::mutex m_;
  WaitQueue q_;
  long count_;
  long max_;
};

class MessageQueue final : public OMOSMessageQueue {
public:
  MessageQueue(std::size_t capacity, bool grow) : capacity_(capacity == 0 ? 1 : capacity), grow_(grow) {}
  bool put(void* message) override {
    std::lock_guard lk(m_);
    if (items_.size() - head_ >= capacity_) {
      if (!grow_) return false;
      capacity_ *= 2;
    }
    items_.push_back(message);
    q_.notifyAll();
    return true;
  }
  void* get() override {
    std::lock_guard lk(m_);
    if (head_ == items_.size()) return nullptr;
    void* m = items_[head_++];
    if (head_ == items_.size()) {
      items_.clear();
      head_ = 0;
    }
    return m;
  }
  bool pend(int timeoutMs) override {
    std::unique_lock lk(m_);
    return q_.waitUntil(lk, deadlineFor(timeoutMs), [&] { return head_ < items_.size(); });
  }
  bool isEmpty() const override {
    std::lock_guard lk(m_);
    return head_ == items_.size();
  }
  bool isFull() const override {
    std::lock_guard lk(m_);
    return !grow_ && items_.size() - head_ >= capacity_;
  }

private:
  mutable std::mutex m_;
  WaitQueue q_;
  std::vector<void*> items_;
  std::size_t head_ = 0;
  std::size_t capacity_;
  bool grow_;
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
      : periodMs_(periodMs == 0 ? 1 : periodMs), cb_(cb), arg_(arg), originUs_(Clock::nowUs()) {}
  ~TickTimer() override {
    std::unique_lock lk(m_);
    ended_ = true;
    stop(lk);
  }
  bool start() {
    std::lock_guard lk(m_);
    periodic_ = platform::os::TimerService::addPeriodic(periodMs_, &onTick, this);
    return periodic_ != 0;
  }
  std::uint32_t getThreadId() const override { return platform::os::TimerService::threadId(); }
  bool setPriority(int osPriority) override { return platform::os::TimerService::setPriority(osPriority); }

  bool suspend() override {
    std::unique_lock lk(m_);
    stop(lk);
    return true;
  }

  std::int64_t resume() override {
    std::lock_guard lk(m_);
    const std::int64_t period = static_cast<std::int64_t>(periodMs_) * 1000;
    const std::int64_t now = Clock::nowUs();
    const std::int64_t phase = ((now - originUs_) % period + period) % period;
    const std::int64_t gap = period - phase;   // 1 .. period µs
    if (ended_ || shot_ != 0 || periodic_ != 0) return now + gap;
    if (gap == period) {
      periodic_ = platform::os::TimerService::addPeriodic(periodMs_, &onTick, this);
    } else {
      shot_ = platform::os::TimerService::addPeriodic(static_cast<std::uint32_t>((gap + 999) / 1000), &onShot, this);
    }
    return now + gap;
  }

private:
  using Id = platform::os::TimerService::Id;

  // m_ held via lk. Removes the entries; off the callback it then waits for
  // a call in progress to end (from the callback itself it cannot).
  void stop(std::unique_lock<std::mutex>& lk) {
    const Id shot = shot_, periodic = periodic_;
    shot_ = periodic_ = 0;
    lk.unlock();
    platform::os::TimerService::remove(shot);
    platform::os::TimerService::remove(periodic);
    lk.lock();
    idle_.wait(lk, [&] { return calls_ == 0 || caller_ == std::this_thread::get_id(); });
  }

  void enter() {   // m_ held
    ++calls_;
    caller_ = std::this_thread::get_id();
  }
  void leave() {
    // Notified under m_: once a waiter sees 0 it may destroy the timer.
    std::lock_guard lk(m_);
    --calls_;
    caller_ = {};
    idle_.notify_all();
  }

  static void onTick(void* self) {
    auto* t = static_cast<TickTimer*>(self);
    {
      std::lock_guard lk(t->m_);
      if (t->ended_) return;
      t->enter();
    }
    t->cb_(t->arg_);
    t->leave();
  }

  // The shot onto the grid: from here on the plain period, then the tick it
  // stands for. A pause since it became due leaves shot_ 0: no tick then.
  static void onShot(void* self) {
    auto* t = static_cast<TickTimer*>(self);
    {
      std::lock_guard lk(t->m_);
      if (t->ended_ || t->shot_ == 0) return;
      platform::os::TimerService::remove(t->shot_);   // from its own call: no wait
      t->shot_ = 0;
      t->periodic_ = platform::os::TimerService::addPeriodic(t->periodMs_, &onTick, t);
      t->enter();
    }
    t->cb_(t->arg_);
    t->leave();
  }

  const unsigned periodMs_;
  const OMTickCallback cb_;
  void* const arg_;
  const std::int64_t originUs_;
  std::mutex m_;
  std::condition_variable idle_;   // calls_ reached 0
  Id shot_ = 0;
  Id periodic_ = 0;
  int calls_ = 0;
  std::thread::id caller_;
  bool ended_ = false;
};

class OsThread final : public OMOSThread {
public:
  OsThread(void (*body)(void*), void* arg, const char* name, std::size_t stackSize)
      : body_(body), arg_(arg), name_(name ? name : ""), stackSize_(stackSize) {}
  void start() override {
    if (started_) return;
    started_ = true;
    auto* rec = platform::os::Activity::prepareThread(name_.empty() ? "OMOSThread" : name_);
    platform::os::ThreadOptions options;
    options.name = name_;
    options.priority = priority_;
    options.stackSize = stackSize_;
    auto body = body_;
    void* arg = arg_;
    if (!thread_.start(
            [rec, body, arg] {
              platform::os::Activity::adoptThread(rec);
              body(arg);
              platform::os::Activity::retireThread();
            },
            options)) {
      platform::os::Activity::discardPrepared(rec);
    }
  }
  bool setPriority(int osPriority) override {
    if (!platform::os::isValidThreadPriority(osPriority)) return false;
    priority_ = osPriority;
    if (const auto id = thread_.osId()) (void)platform::os::setThreadPriority(id, osPriority);
    return true;
  }
  std::uint32_t getOsId() const override { return thread_.osId(); }

private:
  void (*body_)(void*);
  void* arg_;
  std::string name_;
  std::size_t stackSize_;
  int priority_ = 0;
  bool started_ = false;
  platform::os::Thread thread_;   // joins a finished body, detaches a running one
};

}  // namespace

OMOSFactory* OMOSFactory::instance() {
  static OMOSFactory factory;
  return &factory;
}

OMOSMutex* OMOSFactory::createMutex() { return new Mutex; }
OMOSEventFlag* OMOSFactory::createEventFlag() { return new EventFlag; }
OMOSSemaphore* OMOSFactory::createSemaphore(long initial, long max) { return new Semaphore(initial, max); }
OMOSMessageQueue* OMOSFactory::createMessageQueue(std::size_t capacity, bool grow) {
  return new MessageQueue(capacity, grow);
}

OMOSTimer* OMOSFactory::createTickTimer(unsigned periodMs, OMTickCallback cb, void* arg) {
  if (!cb) return nullptr;
  auto* timer = new TickTimer(periodMs, cb, arg);
  if (timer->start()) return timer;
  delete timer;
  return nullptr;
}

OMOSThread* OMOSFactory::createThread(void (*body)(void*), void* arg, const char* name, std::size_t stackSize) {
  return body ? new OsThread(body, arg, name, stackSize) : nullptr;
}

std::uint32_t OMOSFactory::getCurrentThreadId() { return platform::os::currentThreadId(); }

void OMOSFactory::delayCurrentThread(unsigned ms) { platform::os::sleepForUs(static_cast<std::int64_t>(ms) * 1000); }

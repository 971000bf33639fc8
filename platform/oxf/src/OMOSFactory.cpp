#include "oxf/OMOSFactory.h"

#include <mutex>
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

class TickTimer final : public OMOSTimer {
public:
  explicit TickTimer(platform::os::TimerService::Id id) : id_(id) {}
  ~TickTimer() override { platform::os::TimerService::remove(id_); }
  std::uint32_t getThreadId() const override { return platform::os::TimerService::threadId(); }
  bool setPriority(int osPriority) override { return platform::os::TimerService::setPriority(osPriority); }

private:
  platform::os::TimerService::Id id_;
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
  const auto id = platform::os::TimerService::addPeriodic(periodMs, cb, arg);
  return id ? new TickTimer(id) : nullptr;
}

OMOSThread* OMOSFactory::createThread(void (*body)(void*), void* arg, const char* name, std::size_t stackSize) {
  return body ? new OsThread(body, arg, name, stackSize) : nullptr;
}

std::uint32_t OMOSFactory::getCurrentThreadId() { return platform::os::currentThreadId(); }

void OMOSFactory::delayCurrentThread(unsigned ms) { platform::os::sleepForUs(static_cast<std::int64_t>(ms) * 1000); }

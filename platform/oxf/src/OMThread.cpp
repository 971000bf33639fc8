#include "oxf/OMThread.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>

#include "OMTimerManager.h"
#include "OxfInternal.h"
#include "oxf/OMReactive.h"
#include "oxf/OXF.h"
#include "platform/os/Thread.h"

namespace {

thread_local OMThread* t_current = nullptr;
constinit std::atomic<unsigned> g_idleSpinNs{OMThread::kDefaultIdleSpinNs};

struct LiveThreads {
  std::mutex mu;
  std::vector<OMThread*> list;   // creation order
};

LiveThreads& live() {
  static LiveThreads l;
  return l;
}

void dispose(OMEvent* ev) {
  if (ev->getDeleteAfterConsume()) delete ev;
}

bool neverRefused(const OMEvent* ev) {
  return ev->getId() == OMTimeoutEventId || ev->getId() == OMEndThreadEventId;
}

}  // namespace

namespace oxf::detail {

bool isLiveThread(OMThread* t) {
  std::lock_guard lk(live().mu);
  return std::find(live().list.begin(), live().list.end(), t) != live().list.end();
}

void liveThreadsSnapshot(OMThread** out, std::size_t& n, std::size_t max) {
  std::lock_guard lk(live().mu);
  n = std::min(max, live().list.size());
  std::copy_n(live().list.begin(), n, out);
}

}  // namespace oxf::detail

OMThread::OMThread(const char* name, int priority, std::size_t stackSize, std::size_t queueSize, bool growQueue)
    : name_(name ? name : ""),
      priority_(priority),
      stackSize_(stackSize),
      grow_(growQueue),
      limit_(queueSize == 0 ? 1 : queueSize),
      endFirst_(OMEndThreadEventId),
      endSecond_(OMEndThreadEventId) {
  endFirst_.setDeleteAfterConsume(false);
  endSecond_.setDeleteAfterConsume(false);
  ring_.resize(limit_ + 2);   // room for the end events beyond the limit
  std::lock_guard lk(live().mu);
  live().list.push_back(this);
}

OMThread::~OMThread() {
  if (current() == this) {
    endThread();
    os_.detach();
  } else {
    stop();
  }
  {
    std::lock_guard lk(live().mu);
    std::erase(live().list, this);
  }
  // What is left was never dispatched.
  std::vector<OMEvent*> left;
  {
    std::lock_guard lk(qmu_);
    for (std::size_t i = 0; i < count_; ++i) left.push_back(ring_[(head_ + i) % ring_.size()]);
    count_ = 0;
    ended_ = true;
  }
  for (OMEvent* ev : deferred_) left.push_back(ev);
  deferred_.clear();
  while (OMEvent* ev = takeFromHand()) left.push_back(ev);
  for (OMEvent* ev : left) dispose(ev);
}

// ---- the queue

bool OMThread::push(OMEvent* ev, bool force, bool front) {
  if (count_ >= limit_ && !force) {
    if (!grow_) return false;
    limit_ *= 2;
  }
  if (count_ == ring_.size()) {   // make room: unroll into a larger ring
    std::vector<OMEvent*> bigger(std::max<std::size_t>(ring_.size() * 2, limit_ + 2));
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = ring_[(head_ + i) % ring_.size()];
    ring_.swap(bigger);
    head_ = 0;
  }
  if (front) {
    head_ = (head_ + ring_.size() - 1) % ring_.size();
    ring_[head_] = ev;
  } else {
    ring_[(head_ + count_) % ring_.size()] = ev;
  }
  ++count_;
  queued_.store(count_, std::memory_order_release);
  return true;
}

void OMThread::wakeLocked() {
  if (waiters_.hasWaiters()) {
    waiters_.notifyOne();
  } else if (idleMarked_) {
    // Its loop waits outside our queue: count it busy on its behalf now.
    idleMarked_ = false;
    platform::os::Activity::wake(activity_);
  }
}

bool OMThread::queue(OMEvent* ev) {
  if (!ev) return false;
  platform::os::Activity::Record* waiter = nullptr;
  {
    std::lock_guard lk(qmu_);
    if (ended_ || (closing_ && ev != &endSecond_)) return false;
    if (!push(ev, neverRefused(ev))) return false;
    if (waiters_.hasWaiters()) {
      waiter = waiters_.detachOne();
    } else if (idleMarked_) {
      idleMarked_ = false;
      platform::os::Activity::wake(activity_);
    }
  }
  // Woken after the unlock: it takes the queue lock first thing.
  platform::os::WaitQueue::releaseDetached(waiter);
  return true;
}

OMEvent* OMThread::tryTakeEvent() {
  // Inside a step of the default loop (a nested loop) the batch in hand
  // comes first: it was queued before anything still in the queue.
  if (handLeft_.load(std::memory_order_relaxed) != 0 && OMThread::current() == this) {
    if (OMEvent* ev = takeFromHand()) return ev;
  }
  std::lock_guard lk(qmu_);
  if (count_ == 0) return nullptr;
  OMEvent* ev = ring_[head_];
  head_ = (head_ + 1) % ring_.size();
  --count_;
  queued_.store(count_, std::memory_order_relaxed);
  return ev;
}

void OMThread::waitForEvent() {
  std::unique_lock lk(qmu_);
  idleMarked_ = false;
  waiters_.wait(lk, [&] { return count_ > 0 || ended_; });
}

void OMThread::markBusy() {
  std::lock_guard lk(qmu_);
  idleMarked_ = false;
  platform::os::Activity::setBusy(activity_, true);
}

void OMThread::markIdle() {
  std::lock_guard lk(qmu_);
  if (count_ > 0) return;   // work is waiting: stay busy
  idleMarked_ = true;
  platform::os::Activity::setBusy(activity_, false);
}

std::size_t OMThread::pendingCount() const {
  std::lock_guard lk(qmu_);
  return count_ + handLeft_.load();
}

bool OMThread::fillHand() {
  std::lock_guard lk(qmu_);
  const std::size_t n = std::min(count_, kBatch);
  for (std::size_t i = 0; i < n; ++i) {
    hand_[i] = ring_[head_];
    head_ = (head_ + 1) % ring_.size();
  }
  count_ -= n;
  queued_.store(count_, std::memory_order_relaxed);
  handPos_ = 0;
  handCount_ = n;
  handLeft_.store(n, std::memory_order_relaxed);
  return n != 0;
}

OMEvent* OMThread::takeFromHand() {
  while (handPos_ < handCount_) {
    OMEvent* ev = hand_[handPos_];
    hand_[handPos_++] = nullptr;
    if (ev) {
      handLeft_.fetch_sub(1, std::memory_order_relaxed);
      return ev;
    }
  }
  return nullptr;
}

void OMThread::returnHand() {
  if (handLeft_.load(std::memory_order_relaxed) == 0) return;
  std::lock_guard lk(qmu_);
  for (std::size_t i = handCount_; i-- > handPos_;) {
    if (hand_[i]) push(hand_[i], true, true);
    hand_[i] = nullptr;
  }
  handPos_ = handCount_ = 0;
  handLeft_.store(0, std::memory_order_relaxed);
}

std::size_t OMThread::capacity() const {
  std::lock_guard lk(qmu_);
  return limit_;
}

bool OMThread::hasEnded() const {
  std::lock_guard lk(qmu_);
  return ended_;
}

void OMThread::purge(OMReactive* r) {
  std::vector<OMEvent*> drop;
  {
    std::lock_guard lk(qmu_);
    std::size_t kept = 0;
    const std::size_t n = ring_.size();
    for (std::size_t i = 0; i < count_; ++i) {
      OMEvent* ev = ring_[(head_ + i) % n];
      if (ev->getDestination() == r) {
        drop.push_back(ev);
      } else {
        ring_[(head_ + kept) % n] = ev;
        ++kept;
      }
    }
    count_ = kept;
    queued_.store(count_, std::memory_order_relaxed);
  }
  // The hand and the deferred list belong to the dispatching side: the
  // callers hold the dispatch lock.
  for (std::size_t i = handPos_; i < handCount_; ++i) {
    if (hand_[i] && hand_[i]->getDestination() == r) {
      drop.push_back(hand_[i]);
      hand_[i] = nullptr;
      handLeft_.fetch_sub(1, std::memory_order_relaxed);
    }
  }
  std::erase_if(deferred_, [&](OMEvent* ev) {
    if (ev->getDestination() != r) return false;
    drop.push_back(ev);
    return true;
  });
  for (OMEvent* ev : drop) dispose(ev);
}

void OMThread::purgeTimeout(OMTimeoutHandle h) {
  OMEvent* drop = nullptr;
  {
    std::lock_guard lk(qmu_);
    const std::size_t n = ring_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      OMEvent* ev = ring_[(head_ + i) % n];
      if (!drop && isTimeoutFor(*ev, h)) {
        drop = ev;
      } else {
        ring_[(head_ + kept) % n] = ev;
        ++kept;
      }
    }
    count_ = kept;
    queued_.store(count_, std::memory_order_relaxed);
  }
  if (drop) dispose(drop);
}

void OMThread::reinsertDeferred(OMReactive* r) {
  if (deferred_.empty()) return;
  std::vector<OMEvent*> back;
  std::erase_if(deferred_, [&](OMEvent* ev) {
    if (ev->getDestination() != r) return false;
    back.push_back(ev);
    return true;
  });
  if (back.empty()) return;
  returnHand();   // what is in hand came after the deferred ones
  std::lock_guard lk(qmu_);
  // At the front, in their order: they were taken before anything queued now.
  for (auto it = back.rbegin(); it != back.rend(); ++it) push(*it, true, true);
  wakeLocked();
}

// ---- dispatch

void OMThread::dispatch(OMEvent* ev) {
  if (!ev) return;
  std::lock_guard dl(dispatchLock_);
  OMReactive* r = ev->getDestination();
  if (!r || ev->getId() == OMEndThreadEventId) {
    dispose(ev);
    return;
  }
  if (ev->getId() == OMTimeoutEventId) {
    OMTimerManager* tm = OMTimerManager::instance();
    if (!tm || !tm->takeFired(static_cast<OMTimeout*>(ev)->getHandle())) {   // cancelled meanwhile
      dispose(ev);
      return;
    }
  }
  if (r->isInStep()) {   // a nested loop inside one of its steps: keep run to completion
#ifndef NDEBUG
    if (!r->deferralReported_) {
      r->deferralReported_ = true;
      char text[160];
      std::snprintf(text, sizeof text, "OXF: thread \"%s\" defers events of a reactive in the middle of a step",
                    name_.c_str());
      oxf::diagnostic(text);
    }
#endif
    deferred_.push_back(ev);
    return;
  }
  if (r->isTerminated()) {
    dispose(ev);
    return;
  }
  r->runStep(*ev);
  if (r->afterStep()) reinsertDeferred(r);
  dispose(ev);
}

bool OMThread::isEndOfThread(OMEvent* ev) {
  if (ev == &endSecond_) return true;
  if (ev == &endFirst_) {
    std::lock_guard lk(qmu_);
    closing_ = true;   // from now on the queue refuses
    push(&endSecond_, true);
  }
  return false;
}

void OMThread::endThread() {
  {
    std::lock_guard lk(qmu_);
    if (endRequested_ || ended_) return;
    endRequested_ = true;
  }
  queue(&endFirst_);   // never refused for space
}

void OMThread::stop() {
  if (!started_.load() || current() == this) return;
  endThread();
  waitEnded(-1);
  os_.join();
}

// ---- the loop

void OMThread::execute() {
  for (;;) {
    markBusy();
    // One batch per pass of the dispatch lock, so that a synchronous
    // dispatch from another thread gets its turn between batches.
    for (;;) {
      std::lock_guard dl(dispatchLock_);
      if (!fillHand()) break;
      while (OMEvent* ev = takeFromHand()) {
        if (isEndOfThread(ev)) {
          returnHand();
          return;
        }
        dispatch(ev);
      }
    }
    if (spinForEvent()) continue;
    // Before the idle mark: what the hook does (and queues) still counts as
    // this thread's work, so the test mode's settle waits for it.
    if (void (*hook)() = OXF::idleHook()) hook();
    markIdle();
    waitForEvent();
  }
}

bool OMThread::spinForEvent() {
  // Bounded by real time, not by rounds: a pause lasts from a few to over a
  // hundred cycles depending on the processor. The virtual clock has no say:
  // this is about the CPU, not about the time of the system.
  const unsigned budgetNs = g_idleSpinNs.load(std::memory_order_relaxed);
  if (queued_.load(std::memory_order_acquire) != 0) return true;
  if (budgetNs == 0) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::nanoseconds(budgetNs);
  for (;;) {
    for (int i = 0; i < 8; ++i) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#else
      std::this_thread::yield();
#endif
      if (queued_.load(std::memory_order_acquire) != 0) return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
  }
}

void OMThread::setIdleSpinNs(unsigned ns) { g_idleSpinNs.store(ns, std::memory_order_relaxed); }

unsigned OMThread::idleSpinNs() { return g_idleSpinNs.load(std::memory_order_relaxed); }

void OMThread::run() {
  t_current = this;
  osId_.store(platform::os::currentThreadId());
  execute();
  finish();
  t_current = nullptr;
}

void OMThread::finish() {
  std::vector<OMEvent*> left;
  {
    std::lock_guard lk(qmu_);
    closing_ = true;
    ended_ = true;
    for (std::size_t i = 0; i < count_; ++i) left.push_back(ring_[(head_ + i) % ring_.size()]);
    count_ = 0;
    endedCv_.notify_all();
  }
  for (OMEvent* ev : left) dispose(ev);
}

void OMThread::start() {
  bool expected = false;
  if (!started_.compare_exchange_strong(expected, true)) return;
  auto* rec = platform::os::Activity::prepareThread(name_.empty() ? "OMThread" : name_);
  {
    std::lock_guard lk(qmu_);
    activity_ = rec;
  }
  platform::os::ThreadOptions options;
  options.name = name_;
  options.priority = priority_.load();
  options.stackSize = stackSize_;
  const bool ok = os_.start(
      [this, rec] {
        platform::os::Activity::adoptThread(rec);
        run();
        platform::os::Activity::retireThread();
      },
      options);
  if (!ok) {
    platform::os::Activity::discardPrepared(rec);
    {
      std::lock_guard lk(qmu_);
      activity_ = nullptr;
    }
    started_.store(false);
    oxf::reportAssertion(__FILE__, __LINE__, "OMThread: the OS thread could not be created");
  }
}

bool OMThread::waitEnded(int realMs) {
  std::unique_lock lk(qmu_);
  if (realMs < 0) {
    endedCv_.wait(lk, [&] { return ended_; });
    return true;
  }
  return endedCv_.wait_for(lk, std::chrono::milliseconds(realMs), [&] { return ended_; });
}

bool OMThread::setPriority(int osPriority) {
  if (!platform::os::isValidThreadPriority(osPriority)) return false;
  priority_.store(osPriority);
  if (const auto id = osId_.load()) (void)platform::os::setThreadPriority(id, osPriority);
  return true;
}

OMThread* OMThread::current() { return t_current; }

#include "OMTimerManager.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "OxfInternal.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"
#include "oxf/OXF.h"
#include "platform/os/Clock.h"

namespace {

constinit std::atomic<OMTimerManager*> g_manager{nullptr};
// Handles are unique for the whole process, across re-initialisations.
constinit std::atomic<std::uint64_t> g_nextHandle{1};
constinit std::atomic<unsigned> g_tickHolds{0};

}  // namespace

OMTimerManager* OMTimerManager::instance() { return g_manager.load(std::memory_order_acquire); }

void OMTimerManager::create(unsigned tickMs, std::size_t initialCapacity) {
  g_manager.store(new OMTimerManager(tickMs, initialCapacity), std::memory_order_release);
}

void OMTimerManager::destroy() {
  delete g_manager.exchange(nullptr);
  oxf::detail::releaseTimeoutPool();
}

OMTimerManager::OMTimerManager(unsigned tickMs, std::size_t initialCapacity)
    : tickUs_(static_cast<std::int64_t>(tickMs) * 1000),
      lastTickUs_(platform::os::Clock::nowUs()),
      initialCapacity_(initialCapacity) {
  heap_.reserve(initialCapacity);
  retry_.reserve(16);
  fired_.reserve(initialCapacity);
  oxf::detail::prefillTimeoutPool(initialCapacity);
}

OMTimerManager::~OMTimerManager() {
  for (auto& e : heap_) delete e.event;
}

OMTimeoutHandle OMTimerManager::schedule(OMReactive* r, unsigned ms) {
  std::lock_guard lk(mu_);
  if (hardLimit_ != 0 && heap_.size() >= hardLimit_) return {};
  if (heap_.size() >= initialCapacity_ && !warned_) {
    warned_ = true;
    oxf::diagnostic("OXF: more timeouts pending than the configured maximum; the timeout heap grows");
  }
  const OMTimeoutHandle h{g_nextHandle.fetch_add(1)};
  OMTimeout* ev = nullptr;
  try {
    ev = new OMTimeout(r, h);
    heap_.reserve(heap_.size() + 1);
    fired_.reserve(heap_.size() + fired_.size() + 1);
  } catch (const std::bad_alloc&) {
    delete ev;
    return {};
  }
  if (!ticking_) resumeLocked();   // first: it sets where the counting stands
  // Due at the first tick at or after now + ms; never the current one.
  const std::int64_t dueUs = platform::os::Clock::nowUs() + static_cast<std::int64_t>(ms) * 1000;
  const std::int64_t ahead = dueUs - lastTickUs_;
  std::uint64_t ticks = ahead <= 0 ? 1 : static_cast<std::uint64_t>((ahead + tickUs_ - 1) / tickUs_);
  if (ticks == 0) ticks = 1;
  heap_.push_back(Entry{tickCount_ + ticks, h.value, dueUs, r, ev});
  std::push_heap(heap_.begin(), heap_.end(), Later{});
  return h;
}

void OMTimerManager::cancel(OMReactive* r, OMTimeoutHandle h) {
  OMTimeout* drop = nullptr;
  bool queued = false;
  {
    std::lock_guard lk(mu_);
    auto it = std::find_if(heap_.begin(), heap_.end(), [&](const Entry& e) { return e.seq == h.value; });
    if (it != heap_.end()) {
      drop = it->event;
      heap_.erase(it);
      std::make_heap(heap_.begin(), heap_.end(), Later{});
    } else {
      auto f = std::find_if(fired_.begin(), fired_.end(), [&](const Fired& x) { return x.seq == h.value; });
      if (f != fired_.end()) {
        fired_.erase(f);
        queued = true;
      }
    }
  }
  delete drop;
  // Already queued: take it out of the queue as well (dispatch would drop it anyway).
  if (queued) {
    if (OMThread* t = r->getThread(); t && oxf::detail::isLiveThread(t)) t->purgeTimeout(h);
  }
}

void OMTimerManager::cancelAll(OMReactive* r) {
  std::vector<OMTimeout*> drop;
  {
    std::lock_guard lk(mu_);
    auto keep = std::partition(heap_.begin(), heap_.end(), [&](const Entry& e) { return e.reactive != r; });
    for (auto it = keep; it != heap_.end(); ++it) drop.push_back(it->event);
    heap_.erase(keep, heap_.end());
    std::make_heap(heap_.begin(), heap_.end(), Later{});
    std::erase_if(fired_, [&](const Fired& f) { return f.reactive == r; });
  }
  for (OMTimeout* ev : drop) delete ev;
}

bool OMTimerManager::takeFired(OMTimeoutHandle h) {
  std::lock_guard lk(mu_);
  auto f = std::find_if(fired_.begin(), fired_.end(), [&](const Fired& x) { return x.seq == h.value; });
  if (f == fired_.end()) return false;
  fired_.erase(f);
  return true;
}

void OMTimerManager::tick() {
  std::lock_guard lk(mu_);
  ++tickCount_;
  const std::int64_t now = platform::os::Clock::nowUs();
  lastTickUs_ = now;
  while (!heap_.empty() && heap_.front().dueTick <= tickCount_) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Entry e = heap_.back();
    heap_.pop_back();
    if (e.dueUs > now) {   // a tick that came early (catch-up burst): never fire before the delay
      e.dueTick = tickCount_ + 1;
      retry_.push_back(e);
      continue;
    }
    fired_.push_back(Fired{e.seq, e.reactive});
    OMThread* t = e.reactive->getThread();
    if (!t || !t->queue(e.event)) {
      fired_.pop_back();
      delete e.event;
    }
  }
  for (auto& e : retry_) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
  }
  retry_.clear();
  if (onDemand_ && ticking_ && heap_.empty() && g_tickHolds.load() == 0) {
    ticking_ = false;
    ticker_->suspend();   // from the tick's own call: returns at once
  }
}

void OMTimerManager::resumeLocked() {
  if (!onDemand_ || ticking_) return;
  ticking_ = true;
  // The ticks of the pause count as if they had happened: the counting
  // stands at the grid tick before the next one.
  lastTickUs_ = ticker_->resume() - tickUs_;
}

void OMTimerManager::attachTicker(OMOSTimer* ticker, bool suspended) {
  std::lock_guard lk(mu_);
  ticker_ = ticker;
  onDemand_ = ticker && suspended;
  ticking_ = !onDemand_;
  // Something may have been armed, or the tick held, while it was paused.
  if (!heap_.empty() || g_tickHolds.load() != 0) resumeLocked();
}

void OMTimerManager::detachTicker() {
  std::lock_guard lk(mu_);
  ticker_ = nullptr;
  onDemand_ = false;
  ticking_ = true;
}

void OMTimerManager::holdTick() {
  g_tickHolds.fetch_add(1);
  // After the count: a tick deciding to pause now either sees it or has
  // paused before we lock.
  if (OMTimerManager* tm = instance()) {
    std::lock_guard lk(tm->mu_);
    tm->resumeLocked();
  }
}

void OMTimerManager::releaseTick() {
  unsigned n = g_tickHolds.load();
  while (n != 0 && !g_tickHolds.compare_exchange_weak(n, n - 1)) {
  }
}

void OMTimerManager::setHardLimit(std::size_t limit) {
  std::lock_guard lk(mu_);
  hardLimit_ = limit;
}

std::size_t OMTimerManager::pendingCount() const {
  std::lock_guard lk(mu_);
  return heap_.size();
}

std::uint64_t OMTimerManager::tickCount() const {
  std::lock_guard lk(mu_);
  return tickCount_;
}

bool OMTimerManager::isTicking() const {
  std::lock_guard lk(mu_);
  return ticking_;
}

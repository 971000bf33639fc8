#include "peg/PegBitmapPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

std::size_t roundUp(std::size_t n) { return (n + PegBitmapPool::alignment - 1) / PegBitmapPool::alignment * PegBitmapPool::alignment; }

}  // namespace

PegBitmapPool& PegBitmapPool::instance() {
  // Never destroyed: pictures kept for the whole process may be released
  // by other static objects at exit.
  static PegBitmapPool* pool = new PegBitmapPool;
  return *pool;
}

PegBitmapPool::PegBitmapPool(std::size_t size) { resize(size); }

PegBitmapPool::~PegBitmapPool() {
  for (auto& [block, size] : heap_) ::operator delete(block, std::align_val_t(alignment));
}

bool PegBitmapPool::resize(std::size_t size) {
  std::lock_guard lk(mu_);
  if (!used_.empty()) return false;
  arenaSize_ = size / alignment * alignment;
  storage_.reset(arenaSize_ ? new std::uint8_t[arenaSize_ + alignment] : nullptr);
  const auto addr = reinterpret_cast<std::uintptr_t>(storage_.get());
  base_ = storage_ ? storage_.get() + (roundUp(addr) - addr) : nullptr;
  free_.clear();
  if (arenaSize_ > 0) free_.push_back(Span{0, arenaSize_});
  return true;
}

void* PegBitmapPool::takeFromArena(std::size_t size) {
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->size < size) continue;
    const Span taken{it->offset, size};
    it->offset += size;
    it->size -= size;
    if (it->size == 0) free_.erase(it);
    used_.insert(std::upper_bound(used_.begin(), used_.end(), taken.offset,
                                  [](std::size_t o, const Span& s) { return o < s.offset; }),
                 taken);
    return base_ + taken.offset;
  }
  return nullptr;
}

void* PegBitmapPool::allocate(std::size_t size) {
  if (size == 0) return nullptr;
  const std::size_t need = roundUp(size);
  void* block = nullptr;
  {
    std::lock_guard lk(mu_);
    block = takeFromArena(need);
  }
  // The hook frees pictures through release, so it runs unlocked. A hook
  // that keeps answering true while the arena gains nothing is given up on.
  for (int stalls = 0; !block && needMemory_ && stalls < maxStalls;) {
    const std::size_t before = freeBytes();
    if (!needMemory_(need)) break;
    std::lock_guard lk(mu_);
    std::size_t after = 0;
    for (const Span& s : free_) after += s.size;
    stalls = after > before ? 0 : stalls + 1;
    block = takeFromArena(need);
  }
  if (block) {
    event(poolAllocated, need);
    return block;
  }
  block = ::operator new(need, std::align_val_t(alignment), std::nothrow);
  if (!block) return nullptr;
  {
    std::lock_guard lk(mu_);
    heap_.emplace_back(block, need);
  }
  event(heapAllocated, need);
  return block;
}

void PegBitmapPool::release(void* block) {
  if (!block) return;
  std::size_t size = 0;
  bool fromHeap = false;
  {
    std::lock_guard lk(mu_);
    const auto* p = static_cast<const std::uint8_t*>(block);
    if (base_ && p >= base_ && p < base_ + arenaSize_) {
      const std::size_t offset = static_cast<std::size_t>(p - base_);
      auto it = std::lower_bound(used_.begin(), used_.end(), offset,
                                 [](const Span& s, std::size_t o) { return s.offset < o; });
      if (it == used_.end() || it->offset != offset) return;   // not a block of ours
      Span span = *it;
      size = span.size;
      used_.erase(it);
      auto next = std::lower_bound(free_.begin(), free_.end(), offset,
                                   [](const Span& s, std::size_t o) { return s.offset < o; });
      if (next != free_.end() && span.offset + span.size == next->offset) {
        span.size += next->size;
        next = free_.erase(next);
      }
      if (next != free_.begin()) {
        auto prev = next - 1;
        if (prev->offset + prev->size == span.offset) {
          prev->size += span.size;
          span.size = 0;
        }
      }
      if (span.size) free_.insert(next, span);
    } else {
      auto it = std::find_if(heap_.begin(), heap_.end(), [&](const auto& h) { return h.first == block; });
      if (it == heap_.end()) return;
      size = it->second;
      heap_.erase(it);
      fromHeap = true;
    }
  }
  if (fromHeap) ::operator delete(block, std::align_val_t(alignment));
  event(fromHeap ? heapReleased : poolReleased, size);
}

void PegBitmapPool::setNeedMemoryHook(NeedMemoryHook hook) {
  std::lock_guard lk(mu_);
  needMemory_ = std::move(hook);
}

void PegBitmapPool::setEventHook(EventHook hook) {
  std::lock_guard lk(mu_);
  onEvent_ = std::move(hook);
}

void PegBitmapPool::event(int kind, std::size_t size) {
  if (onEvent_) onEvent_(kind, size);
}

std::size_t PegBitmapPool::freeBytes() const {
  std::lock_guard lk(mu_);
  std::size_t n = 0;
  for (const Span& s : free_) n += s.size;
  return n;
}

std::size_t PegBitmapPool::largestFree() const {
  std::lock_guard lk(mu_);
  std::size_t n = 0;
  for (const Span& s : free_) n = std::max(n, s.size);
  return n;
}

std::size_t PegBitmapPool::heapBlocks() const {
  std::lock_guard lk(mu_);
  return heap_.size();
}

bool PegBitmapPool::inPool(const void* block) const {
  std::lock_guard lk(mu_);
  const auto* p = static_cast<const std::uint8_t*>(block);
  return base_ && p >= base_ && p < base_ + arenaSize_;
}

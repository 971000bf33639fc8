#include "peg/PegMessageQueue.h"

#include <algorithm>
#include <cstdio>

#include "oxf/OMThread.h"
#include "oxf/OXF.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegThing.h"

PegMessageQueue::PegMessageQueue() : owner_(OMThread::current()) {}

PegMessageQueue::~PegMessageQueue() {
  if (PegThing::messageQueue() == this) PegThing::setMessageQueue(nullptr);
}

bool PegMessageQueue::accept(std::uint16_t type) {
  // Deletions and the end of the kit are bookkeeping, never input: they are
  // never refused for space, so nothing is left undeleted or running.
  if (pending_.size() < capacity || type == PegMessage::destroy || type == PegMessage::exit) {
    if (refused_ != 0 && pending_.size() < capacity) {
      char text[128];
      std::snprintf(text, sizeof text, "PegMessageQueue: %zu messages were refused while the queue was full", refused_);
      oxf::diagnostic(text);
      refused_ = 0;
    }
    return true;
  }
  if (refused_++ == 0) {
    char text[128];
    std::snprintf(text, sizeof text, "PegMessageQueue: full with %zu messages; message %u and what follows is refused",
                  capacity, static_cast<unsigned>(type));
    oxf::diagnostic(text);
  }
  return false;
}

void PegMessageQueue::push(const PegMessage& msg) {
  checkThread();
  if (accept(msg.type)) pending_.push_back(msg);
}

void PegMessageQueue::pop(PegMessage& out) {
  checkThread();
  while (pending_.empty()) {
    if (!wait_) {
      oxf::reportAssertion(__FILE__, __LINE__, "PegMessageQueue: pop on an empty queue with no wait function");
      out = PegMessage(PegMessage::exit, PegThing::presentationManager());
      return;
    }
    wait_();
  }
  out = pending_.front();
  pending_.pop_front();
}

void PegMessageQueue::fold(const PegMessage& msg) {
  checkThread();
  for (PegMessage& m : pending_) {
    if (m.type == msg.type && m.target == msg.target && m.data == msg.data) {
      m = msg;
      return;
    }
  }
  push(msg);
}

void PegMessageQueue::purge(PegThing* thing) {
  checkThread();
  if (!thing) return;
  std::erase_if(pending_, [thing](const PegMessage& m) { return m.target == thing; });
}

void PegMessageQueue::setTimer(PegThing* thing, std::uint16_t id, int first, int period) {
  checkThread();
  if (!thing) return;
  period = std::max(period, 0);
  for (Timer& t : timers_) {
    if (t.thing == thing && t.id == id) {
      t.count = first;
      t.period = period;
      return;
    }
  }
  timers_.push_back(Timer{thing, id, first, period});
}

void PegMessageQueue::killTimer(PegThing* thing, std::uint16_t id) {
  checkThread();
  std::erase_if(timers_, [&](const Timer& t) { return t.thing == thing && (id == 0 || t.id == id); });
}

void PegMessageQueue::timerTick() {
  checkThread();
  // Count first, post after: a fold of a derived queue may touch the list.
  std::vector<PegMessage> due;
  for (std::size_t i = 0; i < timers_.size();) {
    Timer& t = timers_[i];
    if (--t.count > 0) {
      ++i;
      continue;
    }
    due.emplace_back(PegMessage::timer, t.thing, t.id);
    if (t.period > 0) {
      t.count = t.period;
      ++i;
    } else {
      timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (const PegMessage& m : due) fold(m);
}

bool PegMessageQueue::hasTimer(const PegThing* thing, std::uint16_t id) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.thing == thing && t.id == id; });
}

void PegMessageQueue::setWaitFunction(WaitFunction wait) { wait_ = std::move(wait); }

void PegMessageQueue::checkThread() const {
#ifndef NDEBUG
  if (OMThread::current() != owner_)
    oxf::reportAssertion(__FILE__, __LINE__, "PegMessageQueue: used on another thread than the one that made it");
#endif
}

#include "peg/PegPresentationManager.h"

#include <algorithm>

#include "oxf/OXF.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegScreen.h"

PegPresentationManager::PegPresentationManager(const PegRect& screenRect) : PegWindow(screenRect, styleNoFrame) {
  setType(typePresentationManager);
  addStatus(statusShown);
}

PegPresentationManager::~PegPresentationManager() {
  // While the root is still installed, so the things leave it in order.
  while (first()) delete first();
  std::vector<Doomed> doomed;
  doomed.swap(doomed_);
  for (const Doomed& d : doomed) delete d.thing;
  if (presentationManager() == this) setPresentationManager(nullptr);
}

int PegPresentationManager::message(const PegMessage& msg) {
  switch (msg.type) {
    case PegMessage::destroy: {
      auto it = std::find_if(doomed_.begin(), doomed_.end(), [&](const Doomed& d) { return d.thing == msg.source; });
      if (it == doomed_.end()) return 0;   // not one the root destroyed, or gone already
      if (runsLoop(it->thing)) {
        it->waiting = true;   // posted again when that loop has returned
        return 0;
      }
      deleteDoomed(it->thing);
      return 0;
    }
    case PegMessage::exit:
      exitRequested_ = true;
      return 0;
    case PegMessage::close:
      return 0;
    default:
      return PegWindow::message(msg);
  }
}

int PegPresentationManager::execute() {
  checkThread();
  PegMessageQueue* q = messageQueue();
  if (!q) {
    oxf::reportAssertion(__FILE__, __LINE__, "PegPresentationManager: execute with no message queue installed");
    return 0;
  }
  if (PegScreen* s = screen(); s && s->isDrawing()) {
    oxf::reportAssertion(__FILE__, __LINE__, "PegPresentationManager: execute inside a drawing pass");
    return 0;
  }
  PegMessage m;
  while (!exitRequested_) {
    q->pop(m);
    dispatch(m);
  }
  exitRequested_ = false;
  return 0;
}

void PegPresentationManager::dispatch(const PegMessage& msg) {
  checkThread();
  if (msg.type == PegMessage::exit) {
    message(msg);
    return;
  }
  if (msg.target) {
    msg.target->message(msg);
    return;
  }
  if (PegMessage::isPointer(msg.type)) {
    PegThing* under = findThingAt(msg.point);
    if (!under) under = this;
    if (msg.type == PegMessage::pointerDown) {
      focus_ = nullptr;
      for (PegThing* t = under; t; t = t->parent()) {
        if (t->hasStatus(statusTakesFocus)) {
          focus_ = t;
          break;
        }
      }
    }
    PegThing* to = captureHolder();
    (to ? to : under)->message(msg);
    return;
  }
  if (PegMessage::isKey(msg.type)) {
    (focus_ ? focus_ : this)->message(msg);
    return;
  }
  message(msg);
}

void PegPresentationManager::capturePointer(PegThing* thing) {
  checkThread();
  if (!thing) return;
  captures_.push_back(thing);
  thing->addStatus(statusHasCapture);
}

void PegPresentationManager::releasePointer(PegThing* thing) {
  checkThread();
  auto it = std::find(captures_.rbegin(), captures_.rend(), thing);
  if (it == captures_.rend()) return;
  captures_.erase(std::next(it).base());
  if (std::find(captures_.begin(), captures_.end(), thing) == captures_.end()) thing->clearStatus(statusHasCapture);
}

PegThing* PegPresentationManager::captureHolder() const { return captures_.empty() ? nullptr : captures_.back(); }

void PegPresentationManager::destroy(PegThing* thing) {
  checkThread();
  if (!thing || isDestroyPending(thing)) return;
  if (thing == this) {
    oxf::reportAssertion(__FILE__, __LINE__, "PegPresentationManager: the root cannot be destroyed");
    return;
  }
  // Through the thing itself, so that both its removal and its parent's run.
  thing->removeChild(thing, false);
  if (PegMessageQueue* q = messageQueue()) {
    const auto silence = [q](PegThing* t, const auto& self) -> void {
      q->killTimer(t, 0);
      q->purge(t);
      for (PegThing* c = t->first(); c; c = c->next()) self(c, self);
    };
    silence(thing, silence);
  }
  doomed_.push_back(Doomed{thing, false});
  postDestroy(thing);
}

bool PegPresentationManager::isDestroyPending(const PegThing* thing) const {
  return std::any_of(doomed_.begin(), doomed_.end(), [&](const Doomed& d) { return d.thing == thing; });
}

void PegPresentationManager::forget(PegThing* thing) {
  std::erase(captures_, thing);
  if (focus_ == thing) focus_ = nullptr;
  std::erase_if(doomed_, [&](const Doomed& d) { return d.thing == thing; });
  std::erase(loops_, thing);
}

void PegPresentationManager::forgetSubtree(PegThing* top) {
  std::vector<PegThing*> dropped;
  std::erase_if(captures_, [&](PegThing* t) {
    if (!t->isInside(top)) return false;
    dropped.push_back(t);
    return true;
  });
  for (PegThing* t : dropped) t->clearStatus(statusHasCapture);
  if (focus_ && focus_->isInside(top)) focus_ = nullptr;
}

void PegPresentationManager::enterLoop(PegWindow* window) { loops_.push_back(window); }

void PegPresentationManager::leaveLoop(PegWindow* window) {
  auto it = std::find(loops_.rbegin(), loops_.rend(), window);
  if (it != loops_.rend()) loops_.erase(std::next(it).base());
  for (Doomed& d : doomed_) {
    if (d.waiting && !runsLoop(d.thing)) {
      d.waiting = false;
      postDestroy(d.thing);
    }
  }
}

bool PegPresentationManager::runsLoop(const PegThing* thing) const {
  return std::any_of(loops_.begin(), loops_.end(), [&](const PegWindow* w) { return w->isInside(thing); });
}

void PegPresentationManager::deleteDoomed(PegThing* thing) {
  std::erase_if(doomed_, [&](const Doomed& d) { return d.thing == thing; });
  delete thing;   // its destructor and its children's purge what came since
}

void PegPresentationManager::postDestroy(PegThing* thing) {
  PegMessageQueue* q = messageQueue();
  if (!q) {
    oxf::reportAssertion(__FILE__, __LINE__, "PegPresentationManager: destroy with no message queue installed");
    return;   // deleted with the root
  }
  PegMessage m(PegMessage::destroy, this);
  m.source = thing;
  q->push(m);
}

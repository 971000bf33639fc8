#include "oxf/OMState.h"

OMState::OMState(OMReactive& owner, OMState* parent) : owner_(&owner), parent_(parent) {}

OMState::~OMState() = default;

void OMState::enterDefault() {
  enterState();
  if (or_ && or_->defaultChild_) or_->defaultChild_->enterDefault();
}

OMTakeResult OMState::handleEvent(OMEvent&) { return OMTakeResult::NotConsumed; }

void OMState::enterState() {
  if (parent_ && parent_->or_) parent_->or_->activeChild_ = this;
  active_ = true;
  entryAction();
}

void OMState::exitState() {
  if (or_ && or_->activeChild_) or_->activeChild_->exitState();
  exitAction();
  active_ = false;
  if (parent_ && parent_->or_ && parent_->or_->activeChild_ == this) {
    if (parent_->or_->keepsHistory_) parent_->or_->history_ = this;
    parent_->or_->activeChild_ = nullptr;
  }
}

int OMState::depth() const {
  int d = 0;
  for (const OMState* s = parent_; s; s = s->parent_) ++d;
  return d;
}

void OMOrState::enterHistory() {
  OMState* h = history_ ? history_ : defaultChild_;
  if (!h) return;
  if (h == defaultChild_ && !history_) {
    h->enterDefault();
    return;
  }
  h->enterState();
  if (OMOrState* o = h->asOrState()) o->enterHistory();
}

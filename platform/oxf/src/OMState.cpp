#include "oxf/OMState.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "oxf/OXF.h"

OMState::OMState(OMReactive& owner, OMState* parent) : owner_(&owner), parent_(parent) {}

OMState::~OMState() = default;

void OMState::enterDefault() {
  enterState();
  if (or_ && or_->defaultChild_) or_->defaultChild_->enterDefault();
}

OMTakeResult OMState::handleEvent(OMEvent&) { return OMTakeResult::NotConsumed; }

OMTakeResult OMState::takeEvent(OMEvent& ev) {
  if (timeout_ && isTimeoutFor(ev, timeout_)) {
    timeout_ = {};
    return onTimeout();
  }
  return handleEvent(ev);
}

OMTakeResult OMState::cannotHappen(const OMEvent& ev, std::source_location where) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
  char text[256];
  std::snprintf(text, sizeof text, "event %d cannot happen in %s", static_cast<int>(ev.getId()),
                status == 0 && name ? name : typeid(*this).name());
  std::free(name);
  oxf::reportAssertion(where.file_name(), static_cast<int>(where.line()), text);
  return OMTakeResult::Consumed;
}

void OMState::enterState() {
  if (parent_ && parent_->or_) parent_->or_->activeChild_ = this;
  active_ = true;
  entryAction();
  if (const unsigned ms = timeoutMs()) timeout_ = owner_->scheduleTimeout(ms);
}

void OMState::exitState() {
  if (or_ && or_->activeChild_) or_->activeChild_->exitState();
  owner_->cancelTimeout(timeout_);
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

#pragma once

#include "oxf/OMEvent.h"

class OMReactive;
class OMOrState;

enum class OMTakeResult { NotConsumed, Consumed };
enum class OMEntryKind { Default, History };

// A state of a chart. Generated state classes override the four operations;
// the framework keeps the active configuration.
class OMState {
public:
  OMState(OMReactive& owner, OMState* parent);   // root: parent == nullptr
  virtual ~OMState();
  OMState(const OMState&) = delete;
  OMState& operator=(const OMState&) = delete;

  OMState* getParent() const { return parent_; }
  void setParent(OMState* parent) { parent_ = parent; }

  // Default entry: enterState(), then the default child's default entry.
  virtual void enterDefault();
  virtual void entryAction() {}
  virtual void exitAction() {}
  // NotConsumed hands the event to the parent.
  virtual OMTakeResult handleEvent(OMEvent& ev);

  // Becomes the parent's active child, then runs the entry action.
  void enterState();
  // Exits the active child first, then runs the exit action; the parent
  // forgets it (and keeps it as history when it keeps history).
  void exitState();
  bool isActive() const { return active_; }
  OMReactive& owner() const { return *owner_; }

  OMOrState* asOrState() const { return or_; }
  int depth() const;

protected:
  OMOrState* or_ = nullptr;   // set by OMOrState

private:
  OMReactive* owner_;
  OMState* parent_;
  bool active_ = false;
};

class OMLeafState : public OMState {
public:
  using OMState::OMState;
};

// A composite state: one active child at a time.
class OMOrState : public OMState {
public:
  OMOrState(OMReactive& owner, OMState* parent) : OMState(owner, parent) { or_ = this; }

  void setDefaultChild(OMState* child) { defaultChild_ = child; }
  OMState* getDefaultChild() const { return defaultChild_; }
  OMState* getActiveChild() const { return activeChild_; }
  void setKeepsHistory(bool on) { keepsHistory_ = on; }
  bool keepsHistory() const { return keepsHistory_; }
  OMState* getHistory() const { return history_; }
  // Enters the stored sub-state and history-enters it in turn (deep
  // history). Without a stored sub-state the default child is entered.
  void enterHistory();

private:
  friend class OMState;
  OMState* defaultChild_ = nullptr;
  OMState* activeChild_ = nullptr;
  OMState* history_ = nullptr;
  bool keepsHistory_ = false;
};

// The root of a chart.
class OMComponentState : public OMOrState {
public:
  explicit OMComponentState(OMReactive& owner) : OMOrState(owner, nullptr) {}
};

#pragma once

#include <source_location>

#include "oxf/OMEvent.h"
#include "oxf/OMReactive.h"

class OMOrState;

// A state of a chart. State classes override the four operations (and
// declare a timeout); the framework keeps the active configuration. Charts
// are written in the form of oxf/OMChart.h.
class OMState {
public:
    OMState(OMReactive& owner, OMState* parent); // root: parent == nullptr
    virtual ~OMState();
    OMState(const OMState&) = delete;
    OMState& operator=(const OMState&) = delete;

    OMState* getParent() const { return mParent; }
    void setParent(OMState* parent) { mParent = parent; }

    // Default entry: enterState(), then the default child's default entry.
    virtual void enterDefault();
    virtual void entryAction() {}
    virtual void exitAction() {}
    // NotConsumed hands the event to the parent.
    virtual OMTakeResult handleEvent(OMEvent& ev);

    // A declared timeout: a state answering more than 0 ms has its timeout
    // armed after its entry action and disarmed before its exit action (a
    // queued expiry is removed too); its expiry reaches onTimeout, never
    // handleEvent. Read at each entry.
    virtual unsigned timeoutMs() const { return 0; }
    // NotConsumed hands the expiry to the parent, which drops it.
    virtual OMTakeResult onTimeout() { return OMTakeResult::NotConsumed; }

    // What the framework offers an event to: the expiry of this state's
    // timeout goes to onTimeout, everything else to handleEvent.
    OMTakeResult takeEvent(OMEvent& ev);

    // Becomes the parent's active child, then runs the entry action.
    void enterState();
    // Exits the active child first, then runs the exit action; the parent
    // forgets it (and keeps it as history when it keeps history).
    void exitState();
    bool isActive() const { return mActive; }
    OMReactive& owner() const { return *mOwner; }

    OMOrState* asOrState() const { return mOr; }
    int depth() const;

protected:
    // An event this state can never receive: a program fault. Reports a
    // framework assertion naming the event and the state, and consumes it.
    OMTakeResult cannotHappen(const OMEvent& ev, std::source_location where = std::source_location::current());

    OMOrState* mOr = nullptr; // set by OMOrState

private:
    OMReactive* mOwner;
    OMState* mParent;
    bool mActive = false;
    OMTimeoutHandle mTimeout;
};

class OMLeafState : public OMState {
public:
    using OMState::OMState;
};

// A composite state: one active child at a time.
class OMOrState : public OMState {
public:
    OMOrState(OMReactive& owner, OMState* parent)
        : OMState(owner, parent)
    {
        mOr = this;
    }

    void setDefaultChild(OMState* child) { mDefaultChild = child; }
    OMState* getDefaultChild() const { return mDefaultChild; }
    OMState* getActiveChild() const { return mActiveChild; }
    void setKeepsHistory(bool on) { mKeepsHistory = on; }
    bool keepsHistory() const { return mKeepsHistory; }
    OMState* getHistory() const { return mHistory; }
    // Enters the stored sub-state and history-enters it in turn (deep
    // history). Without a stored sub-state the default child is entered.
    void enterHistory();

private:
    friend class OMState;
    OMState* mDefaultChild = nullptr;
    OMState* mActiveChild = nullptr;
    OMState* mHistory = nullptr;
    bool mKeepsHistory = false;
};

// The root of a chart.
class OMComponentState : public OMOrState {
public:
    explicit OMComponentState(OMReactive& owner)
        : OMOrState(owner, nullptr)
    {
    }
};

/*
 * Enters and leaves the states of a reactive and hands events to them. Entry links a state in as
 * its parent's active child, runs the entry action and arms an optional timeout; exit undoes this
 * from the innermost state outwards. An or-state may also record the child it last left, so that a
 * later entry can restore it.
 */
#include "oxf/OMState.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "oxf/OXF.h"

OMState::OMState(OMReactive& owner, OMState* parent)
    : mOwner(&owner)
    , mParent(parent)
{
}

OMState::~OMState() = default;

void OMState::enterDefault()
{
    enterState();
    if (mOr && mOr->mDefaultChild)
        mOr->mDefaultChild->enterDefault();
}

OMTakeResult OMState::handleEvent(OMEvent&) { return OMTakeResult::NotConsumed; }

OMTakeResult OMState::takeEvent(OMEvent& ev)
{
    if (mTimeout && isTimeoutFor(ev, mTimeout)) {
        // Cleared before the handler runs: if onTimeout() leaves and re-enters this state, the
        // newly armed handle must survive.
        mTimeout = {};
        return onTimeout();
    }
    return handleEvent(ev);
}

OMTakeResult OMState::cannotHappen(const OMEvent& ev, std::source_location where)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    char text[256];
    std::snprintf(text, sizeof text, "event %d cannot happen in %s", static_cast<int>(ev.getId()),
        status == 0 && name ? name : typeid(*this).name());
    std::free(name);
    oxf::reportAssertion(where.file_name(), static_cast<int>(where.line()), text);
    return OMTakeResult::Consumed;
}

void OMState::enterState()
{
    if (mParent && mParent->mOr)
        mParent->mOr->mActiveChild = this;
    mActive = true;
    entryAction();
    if (const unsigned ms = timeoutMs())
        mTimeout = mOwner->scheduleTimeout(ms);
}

void OMState::exitState()
{
    // The child goes first, so its exit action runs while this state is still active.
    if (mOr && mOr->mActiveChild)
        mOr->mActiveChild->exitState();
    mOwner->cancelTimeout(mTimeout);
    exitAction();
    mActive = false;
    if (mParent && mParent->mOr && mParent->mOr->mActiveChild == this) {
        if (mParent->mOr->mKeepsHistory)
            mParent->mOr->mHistory = this;
        mParent->mOr->mActiveChild = nullptr;
    }
}

int OMState::depth() const
{
    int d = 0;
    for (const OMState* s = mParent; s; s = s->mParent)
        ++d;
    return d;
}

void OMOrState::enterHistory()
{
    // With no recorded child the whole default path is entered; otherwise the recorded one is, and
    // the recursion applies the same rule to the levels below.
    OMState* h = mHistory ? mHistory : mDefaultChild;
    if (!h)
        return;
    if (h == mDefaultChild && !mHistory) {
        h->enterDefault();
        return;
    }
    h->enterState();
    if (OMOrState* o = h->asOrState())
        o->enterHistory();
}
